/*
 * Turns a touch, a step or a blow into one collection. The three events meet in OnHit, which
 * leaves the breaking to WorldObject::OnHit, counts the coin for the player and starts Free on the
 * section; Free waits and calls Release, which chooses between the section and the pool.
 */
#include "world/Coin.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/Pool.h"
#include "world/BuiltState.h"
#include "world/TileMap.h"
#include "world/World.h"
#include "world/WorldHost.h"

namespace game {

void Coin::OnContactBegan(engine::Collider& other) {
    auto* toucher = other.Owner().GetComponent<WorldObject>();
    WorldHost* host = WorldHost::Find();
    if (host && host->IsPlayerCharacter(toucher)) OnHit(engine::Vector3::Zero(), toucher, nullptr);
}

void Coin::OnSteppedOn(WorldObject* stepper) {
    OnHit(engine::Vector3::Down(), stepper, nullptr);
}

void Coin::OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) {
    // A second blow before the pool takes the coin back would pay it and free it twice.
    if (Broken() || !Breakable) return;
    WorldObject::OnHit(direction, hitter, medium);
    WorldHost* host = WorldHost::Find();
    if (host && host->IsPlayerCharacter(hitter)) host->CoinsGrabbed += 1;
    World* world = World::HasInstance() ? World::GetInstance() : nullptr;
    TileMap* section = world ? world->GetSection(Coord.Section) : nullptr;
    // On the section, so that it runs on after the coin is gone from view.
    if (section && section->Owner().ActiveInHierarchy()) section->StartRoutine(Free(this));
}

engine::Routine Coin::Free(engine::Ref<Coin> coin) {
    co_await engine::WaitForSeconds(FreeDelay);
    if (Coin* c = coin.Get()) Release(*c);
}

void Coin::Release(Coin& coin) {
    engine::Object& o = coin.Owner();
    if (engine::Object* parent = o.Parent()) {
        // The search starts at the parent: a BuiltState on the coin itself would hold the coin as
        // its root and keep it from the pool.
        const auto* built = parent->GetComponentInParent<BuiltState>(true);
        if (built && built->Holds(o)) {
            o.SetActive(false);
            return;
        }
    }
    ReturnToPool(coin);
}

void Coin::ReturnToPool(Coin& coin) {
    engine::Object& o = coin.Owner();
    if (!Pool::HasInstance()) return;
    Pool& pool = Pool::Instance();
    // With no key for its name in the pool, the coin is left as it is, not even switched off.
    if (!pool.ContainsKey(o.Name())) return;
    o.SetActive(false);
    pool.Free(&o);
}

}  // namespace game
