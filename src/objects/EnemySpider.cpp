/*
 * Crawls an enemy over block faces cell by cell. A physics tick that finds it idle reads the cells
 * around it and starts an attack or a Move routine; while moving is set, the ticks just update its
 * facing and the run sound. Move stores the new up and direction once the body has finished
 * turning, so the next choice starts from the face it has reached.
 */
#include "objects/EnemySpider.h"

#include <numbers>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/loop/Time.h"
#include "engine/scene/Object.h"
#include "objects/Chicken.h"
#include "world/Coin.h"
#include "world/Direction.h"
#include "world/World.h"

namespace game {

namespace {

World* TheWorld() {
    return World::HasInstance() ? World::GetInstance() : nullptr;
}

engine::Quaternion Facing(const engine::Vector3& up) {
    return engine::Quaternion::LookRotation(engine::Vector3::Forward(), up);
}

}  // namespace

engine::Vector3 EnemySpider::LocalDirection() const {
    // Undoes the body's roll. On a ceiling, with up pointing down, travel to the world's right
    // comes out as x = -1, its own left.
    return engine::Quaternion::Inverse(Facing(up)) * direction;
}

void EnemySpider::Initialize() {
    if (engine::Random::Range(0, 2) == 0) direction = -direction;
}

bool EnemySpider::ShouldAttack(WorldObject* wo) {
    if (FallingBack() || !wo) return false;
    return IsPlayer(wo) || dynamic_cast<Coin*>(wo) || dynamic_cast<Chicken*>(wo);
}

void EnemySpider::OnRecycled() {
    Enemy::OnRecycled();
    moving = false;
    up = engine::Vector3::Up();
    direction = engine::Vector3::Right();
}

void EnemySpider::OnDeactivated() {
    Enemy::OnDeactivated();
    // Move takes the target cell before the body gets there, so an interrupted body is put on that
    // cell, provided its section still exists.
    if (!moving) return;
    moving = false;
    if (const World* world = TheWorld(); world && world->GetSection(Coord.Section))
        SetPosition(world->GetPositionFromCoord(Coord));
}

void EnemySpider::OnPhysicsTick() {
    PlayAudio(RunAudio, !Attacking());
    if (Attacking()) return;
    if (moving) {
        if (engine::Animator* animator = Animator.Get(); animator && animator->IsActiveAndEnabled())
            SetFacing(LocalDirection().x);
        return;
    }
    const World* world = TheWorld();
    if (!world) return;
    // On a floor heading right, these pick the cells below, to the right, and below right. An
    // object to the right that it does not attack makes it climb, with up turned left; nothing
    // below right sends it down the side, with up turned right.
    const game::Coord toFace(-up);
    const game::Coord ahead(direction);
    const WorldObject* face = TileAt(toFace);
    WorldObject* inFront = TileAt(ahead);
    const WorldObject* aheadFace = TileAt(ahead + toFace);
    // At Speed 5 a straight cell takes 0.2 seconds, a turn in place about 0.16 (pi / 4 / 5) and an
    // outer edge about 0.31 (pi / 2 / 5), the time for a quarter circle of radius 1 at that speed.
    const float straight = 1 / Speed;

    if (!face) {
        // Nothing to cling to: drop a cell, upright.
        const game::Coord below = world->NormalizeCoord(Coord + game::Coord::Down);
        // If the cell below is taken, it rights itself where it is, and that cell becomes its
        // face.
        StartMove(TileAt(game::Coord::Down) ? Coord : below, engine::Vector3::Up(), engine::Vector3::Right(),
                  straight);
    } else if (inFront && ShouldAttack(inFront)) {
        Attack(direction, inFront,
               Direction::Same(LocalDirection(), engine::Vector3::Right()) ? AttackRightPrepareTrigger
                                                                           : AttackLeftPrepareTrigger);
    } else if (inFront) {
        // An inner corner: a quarter turn in place, onto the face ahead. (Were the spider ever to
        // travel along its own up, the cell ahead would be taken all the same: it turns then too,
        // rather than move onto what stands there.)
        StartMove(Coord, -direction, up, std::numbers::pi_v<float> / 4 / Speed);
    } else if (!aheadFace) {
        // An outer edge: round the corner of the block onto its next face.
        StartMove(world->NormalizeCoord(Coord + ahead + toFace), direction, -up,
                  std::numbers::pi_v<float> / 2 / Speed);
    } else {
        StartMove(world->NormalizeCoord(Coord + ahead), up, direction, straight);
    }
}

void EnemySpider::StartMove(const game::Coord& target, const engine::Vector3& targetUp,
                            const engine::Vector3& targetDirection, float time) {
    StartRoutine(Move(target, targetUp, targetDirection, time));
}

engine::Routine EnemySpider::Move(game::Coord target, engine::Vector3 targetUp,
                                  engine::Vector3 targetDirection, float time) {
    World* world = TheWorld();
    if (!world || !world->IsCoordValid(target)) {
        // Off the grid: back the way it came.
        direction = -targetDirection;
        co_return;
    }
    moving = true;
    const engine::Vector3 startUp = up;
    const engine::Vector3 from = Position();
    const engine::Vector3 to = world->GetPositionFromCoord(target);
    const engine::Quaternion fromRotation = Facing(up);
    const engine::Quaternion toRotation = Facing(targetUp);
    if (target.Section < 0 || !world->GetSection(target.Section)) {
        // Cleared before the object is switched off, so OnDeactivated finds no move to settle.
        moving = false;
        Owner().SetActive(false);
        co_return;
    }
    MoveCoord(target);

    const float startTime = engine::Time::FixedTime();
    // Both pivots on the corner of one block: the body swings round it.
    const bool swing = !Direction::Same(startUp, targetUp) &&
                       engine::Vector3::Distance(from - startUp, to - targetUp) < 0.1f;
    while (true) {
        // Counts the coming step as well, so the first pass already moves the body.
        const float elapsed = engine::Time::FixedTime() + engine::Time::FixedDeltaTime() - startTime;
        if (elapsed >= time) break;
        const float t = elapsed / time;
        // From (0, 1) with up (0, 1) to (1, 0) with up (1, 0), both differences are (0, 0), and
        // the body circles that point. A turn in place gives two different points, and the body
        // stays put while it rotates.
        if (swing) {
            SetPosition(from - startUp + engine::Vector3::Slerp(startUp, targetUp, t));
        } else {
            SetPosition(engine::Vector3::Lerp(from, to, t));
        }
        Owner().SetLocalRotation(engine::Quaternion::Slerp(fromRotation, toRotation, t));
        co_await engine::NextPhysicsStep{};
    }
    up = targetUp;
    direction = targetDirection;
    moving = false;
}

}  // namespace game
