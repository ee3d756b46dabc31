/*
 * Wakes a sleeping enemy and steers it after the player's character. The physics tick takes the
 * heading from the character's side or from a lock that OnMoveTo leaves after a blocked step, then
 * looks for a target below. The lock holds for one height, so a fall releases it without a reset.
 */
#include "objects/EnemyFollow.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "world/Direction.h"
#include "world/Walker.h"

namespace game {

void EnemyFollow::OnStarted() {
    Enemy::OnStarted();
    if (game::Walker* walker = Walker.Get()) walker->Animator = Animator;
    if (engine::Animator* animator = Animator.Get()) animator->SetBool(AsleepBool, asleep);
}

void EnemyFollow::OnRecycled() {
    Enemy::OnRecycled();
    asleep = true;
    lockDirection = engine::Vector3::Zero();
    yLockDirection = -100;
    if (engine::Animator* animator = Animator.Get()) animator->SetBool(AsleepBool, true);
}

void EnemyFollow::OnPhysicsTick() {
    if (Attacking()) return;
    game::Walker* walker = Walker.Get();
    if (!walker) return;
    const Digger* player = DiggerHost::Player();
    const engine::Vector3 at = Position();
    if (asleep) {
        // With the enemy at height 4, a character at 4.4 wakes it and one at 4.6 does not.
        if (player && player->Owner().Position().y < at.y + 0.5f) {
            asleep = false;
            if (engine::Animator* animator = Animator.Get()) animator->SetBool(AsleepBool, false);
        } else {
            walker->Stop();
        }
    }
    // Tested afresh rather than as an else, so that it can set off in the tick in which it wakes.
    if (!asleep) {
        // Blocked at height 3, it keeps the locked heading at 2.8 and chases again at 2.4.
        if (std::fabs(at.y - yLockDirection) > 0.5f) {
            if (player) {
                walker->Move(player->Owner().Position().x > at.x ? engine::Vector3::Right()
                                                                 : engine::Vector3::Left());
            }
        } else {
            walker->Move(lockDirection);
        }
        if (walker->Direction.x != 0) SetFacing(walker->Direction.x);
        if (WorldObject* below = TileAt(game::Coord::Down); ShouldAttack(below)) {
            // Read before Stop, so the choice of trigger does not depend on what stopping does to
            // the walker; a facing of 0 takes the left one.
            const float facing = walker->Direction.x;
            walker->Stop();
            Attack(engine::Vector3::Down(), below,
                   facing > 0 ? AttackRightPrepareTrigger : AttackLeftPrepareTrigger);
        }
    }
    PlayAudio(RunAudio, !asleep && walker->Velocity.x != 0);
    PlayAudio(FallingAudio, !asleep && walker->Velocity.y < -0.5f);
}

bool EnemyFollow::OnMoveTo(const engine::Vector3& blocked, WorldObject* wo) {
    if (ShouldAttack(wo)) {
        Attack(blocked, wo);
    } else {
        yLockDirection = Position().y;
        lockDirection = -blocked;
    }
    return false;
}

void EnemyFollow::OnHit(const engine::Vector3& blow, WorldObject* hitter, WorldObject* medium) {
    // Noted before the base class handles the blow, which may break it, so that a blow on an
    // already broken body is not reported.
    const bool whole = !Broken();
    Enemy::OnHit(blow, hitter, medium);
    PlayAudio(RunAudio, false);
    PlayAudio(FallingAudio, false);
    if (whole && IsPlayer(hitter) && Direction::Same(blow, engine::Vector3::Up()))
        Report(MissionType::HitFallingWildPig);
}

}  // namespace game
