/*
 * Effects that wait for a moment and then play. Two triggers repeat at random intervals measured
 * in game time, DelayedAnimation springs once when the player enters its section, and
 * HideInSomeSec sets an animator flag after a fixed time.
 */
#include "world/ambience/TimedEffects.h"

#include "engine/core/Random.h"
#include "engine/loop/Time.h"
#include "engine/scene/Object.h"
#include "world/WorldHost.h"
#include "world/WorldObject.h"

namespace game {

namespace {

// At game time 100 with limits 5 and 10, the next moment falls between 105 and 110.
float NextTime(float minTime, float maxTime) {
    return engine::Time::GameTime() + engine::Random::Range(minTime, maxTime);
}

}  // namespace

void ParticleSystemTrigger::OnStarted() {
    nextTime = NextTime(MinTime, MaxTime);
}

void ParticleSystemTrigger::OnTick() {
    if (engine::Time::GameTime() <= nextTime) return;
    if (engine::ParticleSystem* p = ParticleSystem.Get()) p->Play();
    if (engine::AudioSource* a = Audio.Get(); a && a->IsActiveAndEnabled()) a->Play();
    nextTime = NextTime(MinTime, MaxTime);
}

void SequenceRandomPlay::OnStarted() {
    nextTime = NextTime(MinTime, MaxTime);
}

void SequenceRandomPlay::OnTick() {
    if (engine::Time::GameTime() <= nextTime) return;
    const WorldHost* host = WorldHost::Find();
    if (engine::Timeline* timeline = Sequence.Get(); timeline && host && host->IsGameReady()) {
        timeline->Stop();
        timeline->SetTime(0);
        timeline->Play();
    }
    // Rescheduled even if the sequence could not play, so a turn missed before the game is ready
    // waits for another full interval.
    nextTime = NextTime(MinTime, MaxTime);
}

void DelayedAnimation::OnStarted() {
    if (engine::Object* skewer = FlashSkewer.Get()) skewer->SetActive(false);
}

void DelayedAnimation::OnPhysicsTick() {
    if (sprung) return;
    const WorldHost* host = WorldHost::Find();
    const WorldObject* player = host ? host->Player() : nullptr;
    const WorldObject* wo = WO.Get();
    if (!player || !wo || player->Coord.Section != wo->Coord.Section) return;
    // Set before the routine starts, so later physics ticks cannot start a second one during the
    // delay.
    sprung = true;
    routine = StartRoutine(Spring());
}

engine::Routine DelayedAnimation::Spring() {
    co_await engine::WaitForSeconds{engine::Random::Range(0.0f, MaxDelay)};
    if (engine::Object* skewer = FlashSkewer.Get()) skewer->SetActive(true);
    engine::LegacyAnimation* animation = Animation.Get();
    if (animation) animation->Play();
    if (engine::AudioSource* clip = Clip.Get(); clip && clip->IsActiveAndEnabled()) clip->Play();
    // The reference is tested again on each frame, as the animation may be destroyed while the
    // routine is suspended.
    while (Animation && Animation->IsPlaying()) {
        co_await engine::NextFrame{};
    }
}

void HideInSomeSec::OnStarted() {
    animator = Owner().GetComponent<engine::Animator>();
}

void HideInSomeSec::OnTick() {
    time += engine::Time::DeltaTime();
    // The time is not reset, so the flag is set again on each later tick.
    if (time > timeToHide) {
        if (engine::Animator* a = animator.Get()) a->SetBool("Hide", true);
    }
}

}  // namespace game
