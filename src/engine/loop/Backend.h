#pragma once
// What the frame loop needs from the machine it runs on: a real clock, an event pump, drawing and
// frame pacing. The headless back end stands in for all of them in tests and tools.

namespace engine {

class Engine;

class Backend {
public:
    virtual ~Backend() = default;
    // Monotonic real seconds.
    virtual double RealTime() = 0;
    // Moves a manual clock on by seconds (headless runs); a real clock goes by itself and ignores it.
    virtual void Advance(double seconds) {}
    // Window, input and application events of this frame go into the engine (frame step 3).
    virtual void PumpEvents(Engine& engine) {}
    // Draws the frame (frame step 8).
    virtual void Render(Engine& engine) {}
    // Waits out the rest of the frame at the target frame rate.
    virtual void Pace(double targetFrameSeconds) {}
    virtual bool IsHeadless() const { return true; }
};

}  // namespace engine
