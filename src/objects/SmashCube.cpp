#include "objects/SmashCube.h"

#include "engine/anim/LegacyAnimation.h"
#include "objects/Creatures.h"
#include "world/Projectile.h"
#include "world/TileMap.h"

namespace game {

void SmashCube::TakeStartDirection() {
    direction = StartDirection;
    World* world = creatures::TheWorld();
    const TileMap* section = world ? world->GetSection(Coord.Section) : nullptr;
    if (section && section->Flipped) direction.x = -direction.x;
}

void SmashCube::OnStarted() {
    TakeStartDirection();
}

// Again at every placement: a reused copy may be mirrored differently.
void SmashCube::Initialize() {
    WorldObject::Initialize();
    TakeStartDirection();
}

void SmashCube::OnRecycled() {
    shakeAndMoveRoutine = {};
    if (game::Projectile* projectile = Projectile.Get()) projectile->Stop();
}

void SmashCube::OnPhysicsTick() {
    // A hazard the revival disarmed stops for good.
    if (Broken() || Disarmed || shakeAndMoveRoutine.IsRunning()) return;
    game::Projectile* projectile = Projectile.Get();
    if (!projectile || projectile->Moving()) return;
    shakeAndMoveRoutine = StartRoutine(ShakeAndMoveRoutine());
}

engine::Routine SmashCube::ShakeAndMoveRoutine() {
    co_await engine::WaitForSeconds(moveDelay);
    if (engine::LegacyAnimation* shake = ShakeAnimation.Get()) shake->Play();
    co_await engine::WaitForSeconds(shakeDelay);
    if (game::Projectile* projectile = Projectile.Get(); projectile && !Disarmed)
        projectile->Move(direction * AccelerationMagnitude, engine::Vector3::Zero());
    shakeAndMoveRoutine = {};
}

bool SmashCube::OnMoveTo(const engine::Vector3& dir, WorldObject* wo) {
    if (creatures::IsCreature(wo)) {
        wo->OnHit(dir, this, nullptr);
        // The projectile still finds the broken creature's cell taken and rests here; the next shot
        // goes on the same way through the freed cell.
        if (wo->Broken()) return true;
    }
    direction = -direction;
    return false;
}

}  // namespace game
