#pragma once
// The engine's clocks as the frame loop keeps them; game code reads them through engine::Time.
// Game time is scaled by the time scale; real and unscaled time are not.

namespace engine {

struct TimeState {
    double startReal = 0;      // the back end's clock when the engine started
    double realTime = 0;       // real seconds since start, at the start of this frame
    double unscaledDelta = 0;  // real delta, capped
    double unscaledTime = 0;
    double deltaTime = 0;  // scaled frame delta
    double gameTime = 0;   // scaled seconds since start
    double fixedDelta = 1.0 / 60.0;
    double fixedTime = 0;
    double accumulator = 0;
    double maximumDelta = 1.0 / 3.0;
    float timeScale = 1;
    long long frameCount = 0;
    long long physicsSteps = 0;
    double stepStartedAt = 0;  // the machine's steady clock, in seconds, when this frame's step began
    bool inPhysicsStep = false;
    bool deterministic = false;  // the run plays the same whatever the machine's speed
};

}  // namespace engine
