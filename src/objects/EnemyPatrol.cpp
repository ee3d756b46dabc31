#include "objects/EnemyPatrol.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/loop/Time.h"
#include "world/Walker.h"

namespace game {

void EnemyPatrol::OnStarted() {
    Enemy::OnStarted();
    if (game::Walker* walker = Walker.Get()) walker->Animator = Animator;
}

// The draws are made as the section is placed, for a fresh copy and a reused one alike, so that a
// run rolls the same however its sections were come by.
void EnemyPatrol::Initialize() {
    Enemy::Initialize();
    direction = RandomSide();
    startDelay = engine::Random::Range(0.0f, 0.5f);
}

void EnemyPatrol::OnActivated() {
    startTime = engine::Time::GameTime() + startDelay;
}

void EnemyPatrol::OnPhysicsTick() {
    if (engine::Time::GameTime() < startTime) return;
    game::Walker* walker = Walker.Get();
    if (!walker) return;
    if (!Attacking()) {
        walker->Move(direction);
        SetFacing(FallingBack() ? direction.x : WalkFacing(direction, walker));
    }
    PlayAudio(RunAudio, walker->Velocity.x != 0 && !Attacking());
}

bool EnemyPatrol::OnMoveTo(const engine::Vector3& blocked, WorldObject* wo) {
    if (ShouldAttack(wo)) {
        Attack(blocked, wo);
    } else {
        direction = -blocked;
    }
    return false;
}

void EnemyPatrol::StoppedBeforeFall() {
    direction = -direction;
}

void EnemyPatrol::OnHit(const engine::Vector3& blow, WorldObject* hitter, WorldObject* medium) {
    Enemy::OnHit(blow, hitter, medium);
    PlayAudio(RunAudio, false);
}

void EnemyPatrol::OnSteppedOn(WorldObject* stepper) {
    // Something sliding across does not count.
    if (const game::Walker* w = stepper ? stepper->Walker.Get() : nullptr; w && w->Velocity.x != 0) return;
    Enemy::OnSteppedOn(stepper);
    if (IsHitBySteppedOn || Broken()) return;
    if (engine::Animator* animator = Animator.Get()) animator->SetTrigger("steppedOn");
    if (game::Walker* walker = Walker.Get()) walker->Stop();
    startTime = engine::Time::GameTime() + SteppedOnPause;
}

}  // namespace game
