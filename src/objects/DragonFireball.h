#pragma once
// The fireball the final boss lobs: straight across, slow then fast in height, for TravelTime, then
// it rests at its target. It strikes whatever it enters and stops at anything that survives. Struck
// from below it breaks; struck from the side it is batted back toward the boss.

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "world/WorldObject.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace game {

class DragonFireball : public WorldObject {
public:
    engine::Ref<engine::ParticleSystem> Particles;
    float TravelTime = 2;
    engine::Ref<engine::AudioSource> HitAudio;
    engine::Ref<engine::AudioSource> LaunchAudio;

    Parry SwingParry() const override { return Parry::Instead; }

    void Fire(engine::Vector3 position, engine::Vector3 target);
    void Stop();
    void OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) override;
    void OnPhysicsTick() override;

    bool Moving() const { return moving; }
    const engine::Vector3& Target() const { return target; }

private:
    bool moving = false;
    float startTime = 0;
    engine::Vector3 start;
    engine::Vector3 target;
};

}  // namespace game
