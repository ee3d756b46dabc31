#pragma once
// The enemy that sleeps until the player's character is level with it or below, then chases the
// character's column, falls off ledges after it and strikes what lies beneath. A blocked step sends
// it the other way until its height changes (a fall). Its walker sets no "move" trigger on it.

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "objects/Enemy.h"

namespace game {

class EnemyFollow : public Enemy {
public:
    // The animator's bool of the sleep.
    static constexpr const char* AsleepBool = "asleep";

    engine::Ref<engine::AudioSource> RunAudio;
    engine::Ref<engine::AudioSource> FallingAudio;
    bool asleep = true;
    // The direction forced after a blocked step, and the height at which that step was blocked.
    engine::Vector3 lockDirection;
    float yLockDirection = -100;

    bool TriggersWalkAnimation() const override { return false; }

    void OnStarted() override;
    void OnPhysicsTick() override;
    // Asleep again, with nothing locked.
    void OnRecycled() override;

    void OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) override;
    bool OnMoveTo(const engine::Vector3& direction, WorldObject* wo) override;
};

}  // namespace game
