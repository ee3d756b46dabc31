#pragma once
// What the frame loop needs from the machine it runs on: a real clock, an event pump, drawing and
// frame pacing. The headless back end stands in for all of them in tests and tools.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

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
    // Whether a run must play the same whatever the machine's speed (its clock runs only as frames are
    // stepped: headless runs, offscreen runs on a fixed step): work spread over frames by the machine's
    // clock then goes by a fixed measure instead.
    virtual bool Deterministic() const { return true; }

    // Told whether a capture was written, and why not.
    using CaptureDone = std::function<void(bool written, const std::string& error)>;
    // Writes what the next drawn frame shows as a PNG file: the screen (targetId 0) or the render
    // target with that texture id. A back end that draws no pixels says so at once.
    virtual void CapturePng(uint64_t targetId, std::filesystem::path file, CaptureDone done) {
        if (done) done(false, "this back end draws no pixels");
    }
};

}  // namespace engine
