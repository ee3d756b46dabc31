#pragma once
// The engine's clocks, read through static accessors by game code.
// Game time is scaled by the time scale; real and unscaled time are not. Inside a physics step,
// DeltaTime is the physics step and GameTime the physics-step time.

namespace engine {

struct TimeState {
    double startReal = 0;        // the back end's clock when the engine started
    double realTime = 0;         // real seconds since start, at the start of this frame
    double unscaledDelta = 0;    // real delta, capped
    double unscaledTime = 0;
    double deltaTime = 0;        // scaled frame delta
    double gameTime = 0;         // scaled seconds since start
    double fixedDelta = 1.0 / 60.0;
    double fixedTime = 0;
    double accumulator = 0;
    double maximumDelta = 1.0 / 3.0;
    float timeScale = 1;
    long long frameCount = 0;
    long long physicsSteps = 0;
    bool inPhysicsStep = false;
};

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float GameTime();       // seconds of game time since start
    static double GameTimeDouble();
    static float UnscaledTime();   // unscaled seconds since start, at the start of this frame
    // Real seconds since start, read from the clock now (not frozen at the frame's start).
    static double RealtimeSinceStartup();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float FixedTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float MaximumDeltaTime();
    static long long FrameCount();
    static long long PhysicsStepCount();
    static bool InPhysicsStep();
};

}  // namespace engine
