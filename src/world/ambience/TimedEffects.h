#pragma once
// Effects on a timer of game time: particle bursts and timelines at random intervals, a trap that
// springs once when the character enters its section, and an animator told to hide after a while.

#include "engine/anim/Animator.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioSource.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

namespace game {

class WorldObject;

class ParticleSystemTrigger : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> ParticleSystem;
    float MinTime = 5;
    float MaxTime = 10;
    engine::Ref<engine::AudioSource> Audio;
    float nextTime = 0;

    void OnStarted() override;
    void OnTick() override;
};

class SequenceRandomPlay : public engine::Component {
public:
    engine::Ref<engine::Timeline> Sequence;
    float MinTime = 2;
    float MaxTime = 4;
    float nextTime = 0;

    void OnStarted() override;
    void OnTick() override;
};

// Springs once, after a random pause, when the character reaches the section of WO.
class DelayedAnimation : public engine::Component {
public:
    static constexpr float MaxDelay = 1.5f;

    engine::Ref<engine::LegacyAnimation> Animation;
    engine::Ref<engine::Object> FlashSkewer;
    engine::Ref<WorldObject> WO;
    engine::Ref<engine::AudioSource> Clip;
    engine::RoutineHandle routine;

    void OnStarted() override;
    void OnPhysicsTick() override;

private:
    bool sprung = false;
    engine::Routine Spring();
};

class HideInSomeSec : public engine::Component {
public:
    float timeToHide = 0;
    float time = 0;
    engine::Ref<engine::Animator> animator;

    void OnStarted() override;
    void OnTick() override;
};

}  // namespace game
