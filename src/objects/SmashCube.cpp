#include "objects/SmashCube.h"

#include <cmath>

#include "engine/anim/LegacyAnimation.h"
#include "engine/scene/Object.h"
#include "objects/Creatures.h"
#include "world/Projectile.h"
#include "world/TileMap.h"

namespace game {

void SmashCube::TakeStartDirection() {
    engine::Vector3 start = StartDirection;
    World* world = creatures::TheWorld();
    const TileMap* section = world ? world->GetSection(Coord.Section) : nullptr;
    if (section && section->Flipped) start.x = -start.x;
    Turn(start);
}

void SmashCube::Turn(const engine::Vector3& to) {
    direction = to;
    if (engine::Object* face = Face.Get()) {
        const float angle = std::atan2(to.y, to.x) * engine::Mathf::Rad2Deg + 90.0f;
        face->SetLocalRotation(engine::Quaternion::Euler(0, 0, angle));
    }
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
    Turn(-direction);
    return false;
}

}  // namespace game
