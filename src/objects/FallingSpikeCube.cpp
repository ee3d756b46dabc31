#include "objects/FallingSpikeCube.h"

#include "engine/anim/LegacyAnimation.h"
#include "objects/Creatures.h"
#include "world/Breakable.h"
#include "world/Projectile.h"

namespace game {

void FallingSpikeCube::OnPhysicsTick() {
    if (Broken() || falling || Disarmed) return;
    World* world = creatures::TheWorld();
    if (!world) return;
    for (int i = 1; i < MaxRange; ++i) {
        const game::Coord cell = world->NormalizeCoord(Coord + game::Coord(0, i));
        // Below the end of the stack there is nothing to see yet: wait for the next section.
        if (!world->IsCoordValid(cell)) return;
        const WorldObject* tile = world->GetTile(cell);
        if (!tile) continue;
        if (creatures::IsCreature(tile)) break;
        return;
    }
    StartRoutine(TrembleAndFallRoutine());
}

engine::Routine FallingSpikeCube::TrembleAndFallRoutine() {
    falling = true;
    if (engine::LegacyAnimation* tremble = TrembleAnimation.Get()) tremble->Play();
    co_await engine::WaitForSeconds(FallDelay);
    if (Broken()) co_return;
    if (game::Projectile* projectile = Projectile.Get())
        projectile->Move(engine::Vector3::Down() * FallAccelerationMagnitude, engine::Vector3::Zero());
}

bool FallingSpikeCube::OnMoveTo(const engine::Vector3& direction, WorldObject* wo) {
    if (creatures::IsCreature(wo) || creatures::IsChicken(wo)) {
        wo->OnHit(direction, this, nullptr);
        if (Broken()) return false;  // armour struck back
        if (wo->Broken()) {
            World* world = creatures::TheWorld();
            if (world && world->GetTile(wo->Coord) == wo) wo->RemoveCoord();
            // The spike rests in the cell above the victim's.
            return true;
        }
        // A creature that survives (grace, invulnerability, a knock-back) keeps its cell; the spike
        // shatters on it as on anything else.
    }
    if (game::Breakable* breakable = Breakable.Get()) breakable->Break(direction, nullptr);
    return false;
}

void FallingSpikeCube::OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) {
    WorldObject::OnHit(direction, hitter, medium);
    if (game::Projectile* projectile = Projectile.Get()) projectile->Stop();
}

}  // namespace game
