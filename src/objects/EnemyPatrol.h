#pragma once
// The enemy that walks back and forth along its floor, turning at blocks and at edges, and strikes
// what blocks its way when that is something it attacks. Landed on while it bites back
// (IsHitBySteppedOn false), it pauses a moment.

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "objects/Enemy.h"

namespace game {

class EnemyPatrol : public Enemy {
public:
    // How long a patrol that was landed on stands still.
    static constexpr float SteppedOnPause = 0.6f;

    engine::Ref<engine::AudioSource> RunAudio;
    engine::Vector3 direction = engine::Vector3::Right();
    // Game time before which it does nothing, so that the enemies of a section do not walk in step.
    float startTime = 0;

    void OnStarted() override;
    void OnActivated() override;
    // The grid object's own step, then the start draws: the direction and the delay.
    void Initialize() override;
    void OnPhysicsTick() override;

    void OnSteppedOn(WorldObject* stepper) override;
    void OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) override;
    bool OnMoveTo(const engine::Vector3& direction, WorldObject* wo) override;
    void StoppedBeforeFall() override;

private:
    // Drawn when the section is placed; the wait starts when it comes into view.
    float startDelay = 0;
};

}  // namespace game
