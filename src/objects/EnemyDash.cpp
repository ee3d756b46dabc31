/*
 * Paces an enemy sideways and sends it dashing along its row at a target. The physics tick walks
 * it along direction and scans the cells ahead; OnMoveTo and StoppedBeforeFall flip direction, so
 * the next tick walks the other way. AttackRoutine takes the body over from the walker for the
 * dash, then calls EndAttack.
 */
#include "objects/EnemyDash.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/loop/Time.h"
#include "game/Tween.h"
#include "world/Direction.h"
#include "world/Walker.h"
#include "world/World.h"

namespace game {

void EnemyDash::OnStarted() {
    Enemy::OnStarted();
    if (game::Walker* walker = Walker.Get()) walker->Animator = Animator;
}

// The draws are made as the section is placed, for a fresh copy and a reused one alike, so that a
// run rolls the same however its sections were come by.
void EnemyDash::Initialize() {
    Enemy::Initialize();
    direction = RandomSide();
    startDelay = engine::Random::Range(0.0f, 0.5f);
}

void EnemyDash::OnActivated() {
    // Activated at game time 12 with a drawn delay of 0.3, its ticks do nothing until 12.3.
    startTime = engine::Time::GameTime() + startDelay;
}

void EnemyDash::OnPhysicsTick() {
    if (engine::Time::GameTime() < startTime) return;
    game::Walker* walker = Walker.Get();
    if (walker && !Attacking()) {
        walker->Move(direction);
        SetFacing(WalkFacing(direction, walker));
    }
    WorldObject* target = nullptr;
    if (ShouldAttack(direction, target)) Attack(direction, target);
}

// The nearest cell is tested first, so the closest target wins, and an object it does not attack
// is passed over. With DashRange 2 the offsets are one step, then two; wo is null when the result
// is false.
bool EnemyDash::ShouldAttack(const engine::Vector3& along, WorldObject*& wo) {
    wo = nullptr;
    if (!Direction::IsSide(along) || DashRange <= 0) return false;
    const game::Coord step(along);
    for (int i = 1; i <= DashRange; ++i) {
        WorldObject* tile = TileAt({step.x * i, step.y * i});
        if (ShouldAttack(tile)) {
            wo = tile;
            return true;
        }
    }
    return false;
}

bool EnemyDash::OnMoveTo(const engine::Vector3& blocked, WorldObject* wo) {
    // A target ahead keeps the heading, because the scan looks along direction and would lose it
    // after a turn.
    if (!ShouldAttack(wo)) direction = -blocked;
    return false;
}

void EnemyDash::StoppedBeforeFall() {
    direction = -direction;
}

engine::Routine EnemyDash::AttackRoutine(engine::Vector3 along, engine::Ref<WorldObject> target, game::Coord,
                                         std::string) {
    game::Walker* walker = Walker.Get();
    // Fixed before the waits, so a target that moves off during the pause is not followed.
    engine::Vector3 to = target ? target->Owner().Position() : Position();
    to.y = Position().y;
    if (walker) walker->Stop();
    while (walker && walker->Moving() && Walker)
        co_await engine::NextFrame{};
    if (game::Walker* w = Walker.Get()) w->SetEnabled(false);
    co_await engine::WaitForSeconds(DashDelay);

    const engine::Vector3 from = Position();
    const float dashStart = engine::Time::GameTime();
    while (true) {
        const float elapsed = engine::Time::GameTime() - dashStart;
        if (elapsed >= DashTime) break;
        // The break above keeps the quotient under 1 and spares a DashTime of 0 the division.
        // Halfway, at 0.15 of 0.3 seconds, the easing gives 0.5.
        const float t = std::clamp(Tween::CubicEaseInOut(elapsed / DashTime, 0, 1, 1), 0.0f, 1.0f);
        SetPosition(from + (to - from) * t);
        const World* world = World::HasInstance() ? World::GetInstance() : nullptr;
        WorldObject* struck = target.Get();
        if (world && struck && !Broken() && !struck->Broken()) {
            const game::Coord cell = world->NormalizeCoord(world->GetCoordFromPosition(Position()));
            if (cell == struck->Coord) {
                struck->OnHit(along, this, nullptr);
            } else if (cell != Coord && !world->GetTile(cell)) {
                // Through what stands in the way, the grid entry follows only into empty cells.
                MoveIntoEmptyCell(cell);
            }
        }
        co_await engine::NextFrame{};
    }
    // A body broken during the dash keeps its walker off.
    if (game::Walker* w = Walker.Get(); w && !Broken()) w->SetEnabled(true);
    EndAttack();
}

}  // namespace game
