/*
 * Cracks the block in one timed routine that a step starts, while a hit silences the cracking
 * sound and takes the usual path.
 */
#include "objects/CrackedCube.h"

#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "world/Breakable.h"

namespace game {

void CrackedCube::OnSteppedOn(WorldObject* stepper) {
    if (Owner().ActiveInHierarchy()) StartRoutine(AutoBreakRoutine(stepper));
}

void CrackedCube::OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) {
    if (engine::AudioSource* audio = CrackingAudio.Get()) audio->Stop();
    WorldObject::OnHit(direction, hitter, medium);
}

// The stepper is held as a reference and looked up again at the break, since it may be gone after
// the wait.
engine::Routine CrackedCube::AutoBreakRoutine(engine::Ref<WorldObject> breaker) {
    if (breaking) co_return;
    breaking = true;
    if (auto* animation = GetComponent<engine::LegacyAnimation>()) animation->Play();
    if (engine::AudioSource* audio = CrackingAudio.Get()) audio->Play();
    if (engine::ParticleSystem* dust = CrackingParticles.Get()) dust->Play();

    co_await engine::WaitForSeconds(BreakDelay);
    if (engine::AudioSource* audio = CrackingAudio.Get()) audio->Stop();
    if (game::Breakable* breakable = Breakable.Get())
        breakable->Break(engine::Vector3::Zero(), breaker.Get());

    // With the default delay the block breaks after 0.5 seconds and is removed at 0.75.
    co_await engine::WaitForSeconds(BreakDelay * 0.5f);
    engine::Destroy(&Owner());
}

}  // namespace game
