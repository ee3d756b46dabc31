#pragma once
// A CPU particle system: emission over time and in bursts, a start lifetime, speed, size and colour
// (each a range drawn per particle), colour from start to end over lifetime, size over lifetime,
// gravity, an emitter shape, world or local simulation space and a particle cap. It only simulates;
// renderers draw Particles().
//
// Shapes lie in the local XY plane (the game is seen along z), except the sphere:
//   Point: from the origin in a random direction;
//   Circle: from a random point of the disc of Radius, outward;
//   Sphere: from a random point of the ball of Radius, outward;
//   Box: from a random point of BoxSize around the origin, along local +Y;
//   Cone: from a random point of the base segment of Radius, within Angle degrees of local +Y.
//
// Random draws come from a generator seeded from the global one at Play (or at the first Emit), so a
// run is reproducible from the global state without particles draining it every frame.

#include <span>
#include <vector>

#include "engine/anim/AnimatedComponent.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {

struct Particle {
    Vector3 Position;  // in the simulation space
    Vector3 Velocity;
    float Size = 1;
    engine::Color Color;
    float Age = 0;
    float Lifetime = 1;  // dies once Age reaches it
    float StartSize = 1;
    engine::Color StartColor;
};

struct FloatRange {
    float Min = 0, Max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : Min(value), Max(value) {}  // NOLINT(google-explicit-constructor)
    constexpr FloatRange(float min, float max) : Min(min), Max(max) {}
};

struct ParticleBurst {
    float Time = 0;  // seconds into each cycle of the system
    int Count = 0;
};

enum class ParticleShape { Point, Circle, Sphere, Box, Cone };
enum class SimulationSpace { Local, World };

class ParticleSystem : public AnimatedComponent {
public:
    // Main.
    float Duration = 5;  // one cycle; a system that does not loop stops emitting after it
    bool Looping = true;
    bool PlayOnAwake = false;
    FloatRange StartLifetime = 5;
    FloatRange StartSpeed = 5;
    FloatRange StartSize = 1;
    Color StartColor = Color::White();
    float GravityModifier = 0;  // times 9.81 units/s² downward, in world space
    SimulationSpace Space = SimulationSpace::Local;
    int MaxParticles = 1000;

    // Emission.
    bool EmissionEnabled = true;
    float RateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> Bursts;

    // Shape.
    ParticleShape Shape = ParticleShape::Cone;
    float Radius = 1;
    float Angle = 25;  // cone half-angle, degrees
    Vector3 BoxSize = Vector3::One();

    // Over lifetime.
    bool ColorOverLifetime = false;
    Color ColorStart = Color::White();  // multiplied with the particle's start colour
    Color ColorEnd = Color::White();
    AnimationCurve SizeOverLifetime;  // over age / lifetime in [0, 1], times the start size; empty = 1

    // Plays this system and, with withChildren, the systems on active objects below it.
    void Play(bool withChildren = true);
    // Stops emitting; live particles run out their lifetime.
    void Stop(bool withChildren = true);
    // Removes the live particles.
    void Clear(bool withChildren = true);
    // Emits count particles now, playing or not (within MaxParticles).
    void Emit(int count);

    bool IsPlaying() const { return playing; }
    // Playing or holding live particles.
    bool IsAlive() const { return playing || !particles.empty(); }
    float Time() const { return static_cast<float>(cycleTime); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    std::span<const Particle> Particles() const { return particles; }
    // For effects that steer particles themselves; a particle whose Age reaches its Lifetime dies at
    // the next step.
    std::span<Particle> MutableParticles() { return particles; }
    // A particle's position in world space, whatever the simulation space.
    Vector3 WorldPosition(const Particle& p) const;

    void Advance(float deltaTime) override;
    void OnStarted() override;

private:
    std::vector<ParticleSystem*> Family(bool withChildren);
    void EmitOne();
    float Draw(FloatRange range);
    float Draw01();

    std::vector<Particle> particles;
    RandomState rng;
    bool seeded = false;
    bool playing = false;
    double cycleTime = 0;
    double emitCarry = 0;     // fraction of a particle owed by the rate
    bool freshCycle = false;  // bursts at the cycle's start time fire on the next step
};

}  // namespace engine
