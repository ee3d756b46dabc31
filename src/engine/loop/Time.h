#pragma once
// The engine's clocks, read through static accessors by game code.
// Game time is scaled by the time scale; real and unscaled time are not. Inside a physics step,
// DeltaTime is the physics step and GameTime the physics-step time.

#include "engine/core/Clock.h"

namespace engine {

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float GameTime();  // seconds of game time since start
    static double GameTimeDouble();
    static float UnscaledTime();  // unscaled seconds since start, at the start of this frame
    // Real seconds since start, read from the clock now (not frozen at the frame's start).
    static double RealtimeSinceStartup();
    // Milliseconds since this frame's step began, on the machine's own clock (also under a manual
    // clock): how much of the frame work spread over frames has left.
    static double FrameElapsedMilliseconds();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float FixedTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float MaximumDeltaTime();
    static long long FrameCount();
    static long long PhysicsStepCount();
    static bool InPhysicsStep();
    // The machine's steady clock in seconds (a manual clock does not move it).
    static double SteadySeconds();
    // Whether the run plays the same whatever the machine's speed (headless and fixed-step offscreen
    // runs): work spread over frames by the machine's clock then goes by a fixed measure instead, so
    // that such a run plays the same on a busy machine as on an idle one.
    static bool Deterministic();
};

}  // namespace engine
