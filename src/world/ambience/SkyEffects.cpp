/*
 * Drives sky and weather objects from the camera view and the day cycle. Birds runs an endless
 * routine that starts and clears flights, CloudParticles and DayCycleAlpha update on each tick,
 * and RandomLightning acts at start or when called. Host, camera and day cycle are looked up
 * afresh at each use, and a step that lacks one it needs is skipped.
 */
#include "world/ambience/SkyEffects.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Object.h"
#include "world/WorldCustomizer.h"
#include "world/WorldHost.h"

namespace game {

namespace {

// Prefers the host's game camera and falls back to the main one, so the result can still be null.
engine::Camera* ViewCamera() {
    const WorldHost* host = WorldHost::Find();
    engine::Camera* camera = host ? host->GameCamera() : nullptr;
    return camera ? camera : engine::Camera::Main();
}

}  // namespace

void Birds::OnStarted() {
    StartRoutine(Fly());
}

engine::Routine Birds::Fly() {
    while (true) {
        co_await engine::WaitForSeconds{Interval};
        if (!Animations.empty()) {
            const int pick = engine::Random::Range(0, static_cast<int>(Animations.size()));
            engine::LegacyAnimation* flight = Animations[static_cast<size_t>(pick)].Get();
            const WorldHost* host = WorldHost::Find();
            const WorldCustomizer* day = host ? host->CurrentCustomizer() : nullptr;
            const engine::Camera* camera = ViewCamera();
            // If the drawn flight is still in the air, this round starts none; no second draw is
            // made.
            if (flight && !flight->IsPlaying() && day && day->IsDay() && camera) {
                engine::Object& bird = flight->Owner();
                const engine::Vector3 p = bird.Position();
                const float y =
                    camera->Owner().Position().y + engine::Random::Range(-HeightSpread, HeightSpread);
                bird.SetPosition({p.x, y, p.z});
                // Switched on before Play, because the clean-up below turns off birds whose flight
                // has ended.
                bird.SetActive(true);
                flight->Play();
            }
        }
        // Runs by night as well, so a flight begun by day finishes and its bird is then switched
        // off at the next round.
        for (const auto& entry : Animations) {
            engine::LegacyAnimation* flight = entry.Get();
            if (flight && !flight->IsPlaying() && flight->Owner().ActiveSelf())
                flight->Owner().SetActive(false);
        }
    }
}

void CloudParticles::OnStarted() {
    if (!ParticleSystem) ParticleSystem = Owner().GetComponent<engine::ParticleSystem>();
}

void CloudParticles::OnTick() {
    const engine::Camera* camera = ViewCamera();
    if (!camera) return;
    const engine::Vector3 topRight = camera->ViewportToWorldPoint({1, 1, -1});
    const engine::Vector3 bottomRight = camera->ViewportToWorldPoint({1, 0, -1});
    Wrap(topRight.x, topRight.y, bottomRight.y);
}

void CloudParticles::Wrap(float right, float top, float bottom) {
    engine::ParticleSystem* system = ParticleSystem.Get();
    if (!system) return;
    std::span<engine::Particle> particles = system->MutableParticles();
    const size_t count = std::min(particles.size(), static_cast<size_t>(MaxParticles));
    for (size_t i = 0; i < count; ++i) {
        engine::Particle& p = particles[i];
        if (p.Position.x > right + Margin) {
            // Reaching its full lifetime lets the particle system retire the particle, so it is
            // not removed from the span here.
            p.Age = p.Lifetime;
        } else if (p.Position.y > top + Margin) {
            // With top 10, bottom -10 and Margin 4, a particle at y 14.5 moves to -14.5, keeping
            // its overshoot.
            p.Position.y = bottom - (p.Position.y - top);
        }
    }
}

void DayCycleAlpha::OnTick() {
    const WorldHost* host = WorldHost::Find();
    const WorldCustomizer* day = host ? host->CurrentCustomizer() : nullptr;
    engine::Renderer* renderer = Renderer.Get();
    if (!day || !renderer) return;
    const float factor = day->KeyframeFactor(Keyframe);
    // At factor 0 the renderer is off altogether; at 0.5 the tint's alpha is 0.25, and it peaks at
    // 0.5 for a factor of 1.
    renderer->SetEnabled(factor > 0);
    if (const auto& material = renderer->SharedMaterial())
        material->SetColor("_TintColor", engine::Color(0.5f, 0.5f, 0.5f, 0.5f * factor));
}

void RandomLightning::Random() {
    for (const auto& lightning : Lightnings) {
        if (engine::Object* o = lightning.Get()) o->SetActive(false);
    }
    if (engine::Object* rain = Rain.Get()) {
        // Off and on again, so that rain which was already active goes through a fresh activation.
        rain->SetActive(false);
        rain->SetActive(true);
    }
}

}  // namespace game
