#pragma once
// The queue through which the outside services answer the game. A service may finish its work on
// any thread, or later on this one; either way it posts the answer here and the answer runs on the
// main thread at the start of a frame (after the clocks, before scene loads, input and ticks), so
// the game's callbacks never run in the middle of a component's step. An answer may ask for a delay
// in real seconds, which is how the stand-ins give a service its latency.
//
// The queue belongs to the running engine and goes with it: what is still waiting when the engine
// ends is dropped, never run.

#include <functional>

namespace platform {

class MainThread {
public:
    // Runs action at the start of the first frame at least delaySeconds of real time from now (0:
    // the next frame); dropped without an engine. The first post makes the engine's queue and must
    // come from the main thread; once it exists, a service's own thread may post too.
    static void Post(std::function<void()> action, double delaySeconds = 0);
    // Answers waiting, delayed ones included.
    static int Pending();
    // Runs every answer that is due now (what the frame start does; tests call it too).
    static void RunDue();
};

}  // namespace platform
