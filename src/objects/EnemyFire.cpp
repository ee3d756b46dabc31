/*
 * Flies an enemy from side to side and lets it strike on the way. The physics tick looks for a
 * target before moving the flyer, OnMoveTo reverses direction at an obstacle, and AttackRoutine
 * keeps the flyer off while the base class's routine runs.
 */
#include "objects/EnemyFire.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/loop/Time.h"
#include "objects/Flyer.h"
#include "world/Coin.h"
#include "world/Direction.h"

namespace game {

void EnemyFire::OnActivated() {
    startTime = engine::Time::GameTime() + startDelay;
}

game::Movable* EnemyFire::Mover() const {
    return Flyer.Get();
}

void EnemyFire::Initialize() {
    // Calls WorldObject directly, so code added to Enemy::Initialize would not run here.
    WorldObject::Initialize();
    if (game::Flyer* flyer = Flyer.Get()) flyer->Initialize();
    direction = RandomSide();
    startDelay = engine::Random::Range(0.0f, 0.5f);
}

bool EnemyFire::ShouldAttack(const engine::Vector3& along, WorldObject*& wo) {
    // Filled in even when the result is false, so callers must go by the result, not by wo.
    wo = TileAt(game::Coord(along));
    if (Attacking()) return false;
    if (Direction::IsSide(along)) return !FallingBack() && wo && (dynamic_cast<Coin*>(wo) || wo->IsEnemy());
    return ShouldAttack(wo);
}

void EnemyFire::OnPhysicsTick() {
    if (engine::Time::GameTime() < startTime) return;
    WorldObject* target = nullptr;
    if (ShouldAttack(direction + engine::Vector3::Down(), target) || ShouldAttack(direction, target))
        Attack(direction, target);
    if (Attacking()) return;
    game::Flyer* flyer = Flyer.Get();
    if (!flyer) return;
    flyer->Move(direction);
    if (!Animator) return;
    float facing = direction.x;
    const Trajectory& plan = flyer->CurrentTrajectory();
    // While braking it already faces back unless the cell ahead is taken: heading right toward an
    // empty cell gives -1.
    if (plan.Active() && plan.Decelerating())
        facing = TileAt(game::Coord(direction)) ? direction.x : -direction.x;
    SetFacing(facing);
}

bool EnemyFire::OnMoveTo(const engine::Vector3& blocked, WorldObject*) {
    WorldObject* target = nullptr;
    // The cell is tested by the side rule, so the player's character beside it turns it round like
    // a wall.
    if (!ShouldAttack(blocked, target)) direction = -blocked;
    return false;
}

engine::Routine EnemyFire::AttackRoutine(engine::Vector3 along, engine::Ref<WorldObject> target,
                                         game::Coord targetCoord, std::string triggerName) {
    if (game::Flyer* flyer = Flyer.Get()) flyer->Stop();
    while (Flyer && Flyer->Moving())
        co_await engine::NextFrame{};
    if (game::Flyer* flyer = Flyer.Get()) flyer->SetEnabled(false);
    co_await Enemy::AttackRoutine(along, target, targetCoord, triggerName);
    if (game::Flyer* flyer = Flyer.Get(); flyer && !Broken()) flyer->SetEnabled(true);
}

}  // namespace game
