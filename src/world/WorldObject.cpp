/*
 * Gives grid objects their default behaviour: what happens when one is stepped on, hit, moved or
 * asked a question. A hit goes through the Breakable companion and hands coins to the hitter,
 * while a move updates the world's matrices first, then the object's own cell, then its scene
 * parent. World, host and companions are looked up at each call and may be absent, in which case
 * the step that needs them is skipped or a default is returned.
 */
#include "world/WorldObject.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "world/Breakable.h"
#include "world/Projectile.h"
#include "world/TileMap.h"
#include "world/Walker.h"
#include "world/World.h"
#include "world/WorldHost.h"

namespace game {

void WorldObject::OnCreated() {
    // Bounds is a snapshot taken here and does not follow the object afterwards. Without a box
    // collider, Collider and Bounds keep their initial values.
    if (auto* box = GetComponent<engine::BoxCollider2D>()) {
        Collider = box;
        Bounds = box->GetBounds();
    }
    if (auto* any = GetComponent<engine::Collider>()) ComponentCollider = any;
}

void WorldObject::OnSteppedOn(WorldObject* stepper) {}

void WorldObject::OnGrounded() {}

void WorldObject::OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) {
    // The member Breakable hides the class of the same name, hence the game:: qualifier here and
    // for Walker and Projectile below.
    game::Breakable* breakable = Breakable.Get();
    if (!breakable) return;
    breakable->Break(direction, hitter);
    if (Coins > 0 && hitter) hitter->IncrementCoins(this, Coins);
}

// The hitter is ignored here: having a Breakable is enough. An override can make the answer depend
// on who strikes.
bool WorldObject::BreakableBy(WorldObject* hitter) {
    return static_cast<bool>(Breakable);
}

void WorldObject::Initialize() {
    if (game::Walker* walker = Walker.Get()) walker->Initialize();
}

void WorldObject::Flip() {}

bool WorldObject::CanMoveTo(game::Coord newCoord, WorldObject* occupant) {
    return occupant == nullptr;
}

void WorldObject::MoveCoord(game::Coord newCoord) {
    World* world = World::HasInstance() ? World::GetInstance() : nullptr;
    // Runs while Coord still holds the old cell; assigning Coord first would lose where the object
    // came from.
    if (world) world->Move(this, newCoord);
    Coord = newCoord;

    const TileMap* current = nullptr;
    // The search starts at the parent and stops at the nearest TileMap. An object below no section
    // keeps its parent, though its Coord has already changed.
    for (const engine::Object* o = Owner().Parent(); o && !current; o = o->Parent())
        current = o->GetComponent<TileMap>();
    if (!current || current->Index == newCoord.Section) return;
    if (!world || !world->IsCoordValid(newCoord)) {
        engine::Log::Error("Trying to move to a Section that doesn't exist", &Owner());
        return;
    }
    TileMap* target = world->GetSection(newCoord.Section);
    // A target that is still loading does not adopt the object, which then stays under its old
    // section although Coord names the new one.
    if (target && !target->IsLoadingSection) Owner().SetParent(&target->Owner(), true);
}

bool WorldObject::OnMoveTo(const engine::Vector3& direction, WorldObject* wo) {
    return false;
}

void WorldObject::StoppedBeforeFall() {}

void WorldObject::IncrementCoins(WorldObject* source, int coins) {
    // The sum stops at the int limit instead of wrapping round to a negative count.
    Coins = engine::Mathf::SaturatingAdd(Coins, coins);
}

void WorldObject::RemoveCoord() {
    World* world = World::HasInstance() ? World::GetInstance() : nullptr;
    TileMap* section = world ? world->GetSection(Coord.Section) : nullptr;
    if (!section) return;
    // The cell may meanwhile belong to another object; removing without this test would wipe that
    // one from the matrix.
    if (section->GetTile(Coord) != this) {
        engine::Log::Warning("Trying to remove WorldObject not in the matrix", &Owner());
        return;
    }
    section->Remove(Coord);
}

void WorldObject::Disarm() {
    Disarmed = true;
}

bool WorldObject::Broken() const {
    const game::Breakable* breakable = Breakable.Get();
    return breakable && breakable->Broken();
}

void WorldObject::DisableWithComponents() {
    SetEnabled(false);
    if (game::Walker* walker = Walker.Get()) walker->SetEnabled(false);
    if (game::Projectile* projectile = Projectile.Get()) projectile->SetEnabled(false);
}

void WorldObject::EnableWithComponents() {
    SetEnabled(true);
    if (game::Walker* walker = Walker.Get()) walker->SetEnabled(true);
    if (game::Projectile* projectile = Projectile.Get()) projectile->SetEnabled(true);
}

bool WorldObject::OnScreen() const {
    constexpr float margin = 0.4f;
    const WorldHost* host = WorldHost::Find();
    const engine::Camera* camera = host ? host->GameCamera() : nullptr;
    if (!camera) return true;
    // Distance from the camera to the plane z = 0, where the view's lower and upper edges are
    // measured. With edges at -5 and 5, a height of 5.3 still counts as on screen and 5.5 does
    // not. The sideways position is not looked at.
    const float depth = -camera->Owner().Position().z;
    const float bottom = camera->ViewportToWorldPoint({0.5f, 0, depth}).y;
    const float top = camera->ViewportToWorldPoint({0.5f, 1, depth}).y;
    const float y = Owner().Position().y;
    return y > bottom - margin && y < top + margin;
}

engine::BoxCollider2D* WorldObject::GetCollider() const {
    return Collider.Get();
}

engine::Collider* WorldObject::GetColliderComponent() const {
    return ComponentCollider.Get();
}

std::string WorldObject::ToString() const {
    std::string kind = engine::Demangle(typeid(*this).name());
    // Keeps what follows the last "::", so "game::Coin" becomes "Coin"; a name without a namespace
    // stays whole.
    if (size_t cut = kind.rfind("::"); cut != std::string::npos) kind.erase(0, cut + 2);
    return Owner().Name() + " (" + kind + ")";
}

}  // namespace game
