/*
 * Fire launches the ball and marks it flying; it ends when OnMoveTo hands it something to hit or
 * OnPhysicsTick finds its projectile stopped. Both lead to StartDestroy, as do a step onto it and
 * Disarm, and a running destroyRoutine is the shared sign that it is already exploding, which
 * keeps a second explosion from starting. A hit by the character instead cancels that routine and
 * calls Fire again with the hitter as the new source. The source decides the end: an ArrowSource
 * gets the ball back through Pool, otherwise the object is destroyed.
 */
#include "objects/Fireball.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "objects/ArrowSource.h"
#include "objects/Creatures.h"
#include "objects/PushCube.h"
#include "world/Breakable.h"
#include "world/Direction.h"
#include "world/Projectile.h"

namespace game {

void Fireball::Fire(WorldObject* from, const engine::Vector3& direction, float speed) {
    Owner().SetActive(true);
    EnableWithComponents();
    // Its up axis along the flight.
    const float angle = std::atan2(direction.y, direction.x) * engine::Mathf::Rad2Deg - 90.0f;
    // For a flight to the right atan2 gives 0, so the ball turns to -90 degrees; straight up gives
    // 90 and so no turn.
    Owner().SetRotation(engine::Quaternion::Euler(0, 0, angle));
    source = from;
    if (from) Coord = from->Coord;
    flying = true;
    if (game::Projectile* projectile = Projectile.Get())
        projectile->Move(engine::Vector3::Zero(), direction * speed);
}

void Fireball::OnPhysicsTick() {
    // Stopped short of anything to strike (the end of the grid): it goes out like any other.
    const game::Projectile* projectile = Projectile.Get();
    if (flying && projectile && projectile->IsAlive() && !projectile->Moving() &&
        !destroyRoutine.IsRunning()) {
        flying = false;
        StartDestroy();
    }
}

bool Fireball::OnMoveTo(const engine::Vector3& direction, WorldObject* wo) {
    HitOther(direction, wo);
    return false;
}

void Fireball::HitOther(const engine::Vector3& direction, WorldObject* wo) {
    if (!wo) return;
    wo->OnHit(direction, this, nullptr);
    // Asked after the hit, so an object that this very hit broke is lit as well.
    if (wo->Broken() || dynamic_cast<PushCube*>(wo)) {
        if (game::Breakable* breakable = wo->Breakable.Get()) breakable->LightFire();
    }
    if (!destroyRoutine.IsRunning()) StartDestroy();
}

void Fireball::StartDestroy() {
    flying = false;
    WorldObject* runner = source.Get();
    if (!runner || !runner->IsAlive() || !runner->Owner().ActiveInHierarchy()) runner = this;
    destroyRoutine = runner->StartRoutine(DestroyRoutine(this));
}

engine::Routine Fireball::DestroyRoutine(engine::Ref<Fireball> fireball) {
    if (Fireball* f = fireball.Get()) {
        if (game::Breakable* breakable = f->Breakable.Get())
            breakable->Break(engine::Vector3::Zero(), nullptr);
        if (engine::AudioSource* audio = f->HitAudio.Get()) audio->Play();
    }
    co_await engine::WaitForSeconds(ExplosionSeconds);
    // Looked up again, since the ball may have been destroyed during the wait.
    Fireball* f = fireball.Get();
    if (!f) co_return;
    // The handle is emptied before the ball is pooled, so a reused one starts with no explosion
    // pending.
    f->destroyRoutine = {};
    auto* shooter = dynamic_cast<ArrowSource*>(f->source.Get());
    game::Breakable* breakable = f->Breakable.Get();
    if (shooter && breakable) {
        f->Owner().SetActive(false);
        breakable->Unbreak();
        shooter->Pool(f);
    } else {
        engine::Destroy(&f->Owner());
    }
}

void Fireball::OnSteppedOn(WorldObject* stepper) {
    if (!destroyRoutine.IsRunning()) StartDestroy();
}

void Fireball::Disarm() {
    WorldObject::Disarm();
    if (!destroyRoutine.IsRunning()) StartDestroy();
}

void Fireball::OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) {
    if (!creatures::IsPlayer(hitter)) {
        WorldObject::OnHit(direction, hitter, medium);
        // Whoever broke it, it is put away like one that exploded.
        if (Broken() && !destroyRoutine.IsRunning()) StartDestroy();
        return;
    }
    // Batted back by the character.
    if (destroyRoutine.IsRunning()) {
        // The pending routine must go first: left running, it would put the ball away in the
        // middle of its new flight.
        destroyRoutine.Stop();
        destroyRoutine = {};
        if (game::Breakable* breakable = Breakable.Get()) breakable->Unbreak();
    }
    RemoveCoord();
    const float speed = Projectile ? Projectile->MoveSpeed() : 0;
    // It restarts one cell from the character on the side of the blow, not from where it was
    // struck.
    if (World* world = creatures::TheWorld())
        Owner().SetPosition(
            world->GetPositionFromCoord(world->NormalizeCoord(hitter->Coord + game::Coord(direction))));
    Fire(hitter, direction, speed);
    if (engine::AudioSource* audio = ParryAudio.Get()) audio->Play();
    if (Direction::IsSide(direction)) creatures::Report(MissionType::HitBackFireball);
}

void Fireball::RemoveCoord() {
    World* world = creatures::TheWorld();
    const WorldObject* tile = world ? world->GetTile(Coord) : nullptr;
    // Still in its shooter's cell (the shooter stays in the grid), or already out of it.
    if (tile != this) return;
    WorldObject::RemoveCoord();
}

}  // namespace game
