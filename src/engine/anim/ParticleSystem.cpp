/*
 * Simulates particles on the CPU: each step ages, removes and moves the live ones, then emits new
 * ones for the stretch of the cycle it covered. Play and Stop only switch emission, so particles
 * already alive go on until their lifetime ends. Each system draws from its own random state,
 * seeded at Play or at the first Emit without one.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/Object.h"

namespace engine {

namespace {
constexpr float Gravity = 9.81f;
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    std::vector<ParticleSystem*> out;
    if (withChildren) out = Owner().GetComponentsInChildren<ParticleSystem>();
    // Puts this system first if the search did not return it, so a call always reaches the system
    // it was made on.
    if (std::find(out.begin(), out.end(), this) == out.end()) out.insert(out.begin(), this);
    return out;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) {
        // A running system keeps its cycle and random sequence; Play does not restart it.
        if (s->playing) continue;
        s->playing = true;
        s->cycleTime = 0;
        s->emitCarry = 0;
        s->rng = RandomState::FromSeed(EffectRandom::Range(INT_MIN, INT_MAX));
        s->seeded = true;
    }
}

void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren))
        s->playing = false;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren))
        s->particles.clear();
}

void ParticleSystem::OnStarted() {
    if (PlayOnAwake) Play(false);
}

float ParticleSystem::Draw01() {
    // Keeps 23 bits, which a float holds exactly, so the result covers 0 to 1 with both ends
    // possible.
    constexpr uint32_t mask = 0x7FFFFF;
    return static_cast<float>(rng.Next() & mask) / static_cast<float>(mask);
}

float ParticleSystem::Draw(FloatRange r) {
    return r.Min + (r.Max - r.Min) * Draw01();
}

void ParticleSystem::Emit(int count) {
    if (!seeded) {
        rng = RandomState::FromSeed(EffectRandom::Range(INT_MIN, INT_MAX));
        seeded = true;
    }
    // Particles beyond MaxParticles are dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(particles.size()) < MaxParticles; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    constexpr float twoPi = 2 * Mathf::PI;
    Vector3 position, direction;
    switch (Shape) {
        case ParticleShape::Point: {
            float a = Draw01() * twoPi;
            direction = {std::cos(a), std::sin(a), 0};
            break;
        }
        case ParticleShape::Circle: {
            float a = Draw01() * twoPi;
            direction = {std::cos(a), std::sin(a), 0};
            // The square root spreads particles evenly over the area: a draw of 0.25 lands at half
            // the radius, which encloses a quarter of the disc. The sphere uses a cube root for
            // volume.
            position = direction * (Radius * std::sqrt(Draw01()));
            break;
        }
        case ParticleShape::Sphere: {
            float z = Draw01() * 2 - 1, a = Draw01() * twoPi, r = std::sqrt(std::max(0.0f, 1 - z * z));
            direction = {r * std::cos(a), r * std::sin(a), z};
            position = direction * (Radius * std::cbrt(Draw01()));
            break;
        }
        case ParticleShape::Box: {
            float x = Draw01() - 0.5f, y = Draw01() - 0.5f, z = Draw01() - 0.5f;
            position = {x * BoxSize.x, y * BoxSize.y, z * BoxSize.z};
            direction = Vector3::Up();
            break;
        }
        case ParticleShape::Cone: {
            position = {(Draw01() * 2 - 1) * Radius, 0, 0};
            float a = (Draw01() * 2 - 1) * Angle * Mathf::Deg2Rad;
            direction = {std::sin(a), std::cos(a), 0};
            break;
        }
    }
    Particle p;
    p.Velocity = direction * Draw(StartSpeed);
    p.Position = position;
    if (Space == SimulationSpace::World) {
        // World particles are converted once, at birth, and no longer follow the owner; local ones
        // stay in its frame and are converted in WorldPosition.
        p.Position = Owner().TransformPoint(position);
        p.Velocity = Owner().TransformDirection(p.Velocity);
    }
    // The minimum keeps the division by Lifetime in Advance away from zero.
    p.Lifetime = std::max(1e-4f, Draw(StartLifetime));
    p.StartSize = Draw(StartSize);
    p.Size = p.StartSize * (SizeOverLifetime.Empty() ? 1.0f : SizeOverLifetime.Evaluate(0));
    p.StartColor = StartColor;
    p.Color = ColorOverLifetime ? StartColor * ColorStart : StartColor;
    particles.push_back(p);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return Space == SimulationSpace::World ? p.Position : Owner().TransformPoint(p.Position);
}

void ParticleSystem::Advance(float deltaTime) {
    if (!playing && particles.empty()) return;
    if (deltaTime <= 0) return;

    // Live particles age, fall and move.
    for (auto& p : particles)
        p.Age += deltaTime;
    std::erase_if(particles, [](const Particle& p) { return p.Age >= p.Lifetime; });
    Vector3 gravity = Vector3(0, -Gravity * GravityModifier, 0) * deltaTime;
    // Turned into the owner's frame so that local particles still fall along world down when the
    // owner is rotated.
    if (Space == SimulationSpace::Local) gravity = Owner().InverseTransformDirection(gravity);
    for (auto& p : particles) {
        // Velocity changes before position: from rest, with GravityModifier 1 and a step of 0.1,
        // speed becomes 0.981 and the drop 0.0981.
        p.Velocity += gravity;
        p.Position += p.Velocity * deltaTime;
        float t = Mathf::Clamp01(p.Age / p.Lifetime);
        p.Size = p.StartSize * (SizeOverLifetime.Empty() ? 1.0f : SizeOverLifetime.Evaluate(t));
        p.Color = ColorOverLifetime ? p.StartColor * Color::Lerp(ColorStart, ColorEnd, t) : p.StartColor;
    }
    if (!playing) return;

    // Emission over [from, to) of each cycle the step covers; a burst at time 0 fires on the first step.
    double duration = std::max(1e-3, static_cast<double>(Duration));
    double from = cycleTime, to = cycleTime + deltaTime;
    auto emitSpan = [&](double a, double b) {
        if (!EmissionEnabled || b <= a) return;
        // The fraction carries over to the next span: rate 10 over 0.25 seconds gives 2.5, so 2
        // now and 0.5 kept; the next such span emits 3.
        emitCarry += RateOverTime * (b - a);
        int n = static_cast<int>(std::floor(emitCarry));
        emitCarry -= n;
        for (const auto& burst : Bursts) {
            if (burst.Time >= a && burst.Time < b) n += burst.Count;
        }
        Emit(n);
    };
    if (Looping) {
        // With duration 1, cycleTime 0.8 and a step of 0.5, this emits [0.8, 1) and leaves [0,
        // 0.3) for below. At most four cycle ends are emitted per step; fmod discards further
        // whole cycles.
        for (int cycles = 0; to >= duration && cycles < 4; ++cycles) {
            emitSpan(from, duration);
            from = 0;
            to -= duration;
        }
        to = std::fmod(to, duration);
        emitSpan(from, to);
        cycleTime = to;
    } else {
        emitSpan(from, std::min(to, duration));
        // Held at the end, so later spans are empty and emit nothing. The system counts as playing
        // until its last particle is gone.
        cycleTime = std::min(to, duration);
        if (cycleTime >= duration && particles.empty()) playing = false;
    }
}

}  // namespace engine
