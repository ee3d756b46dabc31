#pragma once
// The shooter's fireball: it flies straight through free cells, strikes the first object it meets,
// sets a broken object or a push block on fire, explodes, and 0.7 s later goes back among its
// shooter's idle fireballs, or is destroyed when it no longer belongs to a shooter. The character
// strikes one to send it back the way it came.

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "world/WorldObject.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace game {

class Fireball : public WorldObject {
public:
    // How long an exploded fireball lingers before it is put away.
    static constexpr float ExplosionSeconds = 0.7f;

    float Timeout = 10;
    // Who fired it last: its shooter, or the character after a parry.
    engine::Ref<WorldObject> source;
    engine::Ref<engine::ParticleSystem> Explosion;
    engine::Ref<engine::AudioSource> HitAudio;
    engine::Ref<engine::AudioSource> ParryAudio;

    void Fire(WorldObject* from, const engine::Vector3& direction, float speed);
    void HitOther(const engine::Vector3& direction, WorldObject* wo);
    bool Exploding() const { return destroyRoutine.IsRunning(); }

    void OnPhysicsTick() override;
    void OnSteppedOn(WorldObject* stepper) override;
    void OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) override;
    bool OnMoveTo(const engine::Vector3& direction, WorldObject* wo) override;
    void RemoveCoord() override;
    void Disarm() override;
    Parry SwingParry() const override { return Broken() ? Parry::ThenStrike : Parry::None; }

    // Explodes, waits, then pools or destroys the fireball. Runs on its source, so that it outlives
    // the fireball's own switching off.
    static engine::Routine DestroyRoutine(engine::Ref<Fireball> fireball);

private:
    void StartDestroy();

    engine::RoutineHandle destroyRoutine;
    bool flying = false;
};

}  // namespace game
