/*
 * Prepares and closes the frame loop of a run described by DesktopOptions. WindowOptions() serves
 * before the backend exists, LimitFrames() before the loop starts, and FinishRun() after the loop
 * while the engine is still alive. The FrameLimit system links the last two: it watches the frame
 * count, asks the engine to quit and remembers when the game became ready, which FinishRun() looks
 * up for the log.
 */
#include "DesktopRun.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "flow/Game.h"

namespace app {

namespace {

// Taken as the program starts, before main: the start of the time to ready.
const std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();

// Quits after the last frame of the run, and notes when the game first became ready.
class FrameLimit : public engine::EngineSystem {
public:
    // The end is counted from the clock at installation: made at frame 5 with 10 frames asked for,
    // it quits at frame 15.
    FrameLimit(engine::Engine& e, long long frames) : engine(e), last(e.Clock().frameCount + frames) {}
    void OnEndOfFrame() override {
        // A readyFrame of 0 means not ready yet, so the time is taken once. HasInstance() is asked
        // before Instance() because a run may have no game.
        if (readyFrame == 0 && game::Game::HasInstance() && game::Game::Instance().Ready()) {
            readyFrame = engine.Clock().frameCount;
            readyMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched)
                          .count();
        }
        // A quit that was already requested is left alone, so this 0 is not sent after it.
        if (engine.Clock().frameCount >= last && !engine.QuitRequested()) engine.RequestQuit(0);
    }
    long long readyFrame = 0;
    double readyMs = 0;

private:
    engine::Engine& engine;
    long long last;
};

}  // namespace

engine::SdlBackendOptions WindowOptions(const DesktopOptions& options) {
    engine::SdlBackendOptions window;
    window.Width = options.Width;
    window.Height = options.Height;
    window.Fullscreen = options.Fullscreen;
    window.Mute = options.Mute;
    window.Offscreen = !options.Screenshot.empty();
    // Set for offscreen runs only; a window keeps the backend's default step.
    if (window.Offscreen) window.FixedStep = 1.0 / 60.0;
    return window;
}

void LimitFrames(engine::Engine& engine, const DesktopOptions& options) {
    if (options.Frames > 0) engine.AddSystem(std::make_unique<FrameLimit>(engine, options.Frames));
}

int FinishRun(engine::SdlBackend& backend, const DesktopOptions& options, int exitCode,
              std::string_view program) {
    std::string error;
    if (!options.Screenshot.empty() && !backend.SaveScreenshot(options.Screenshot, &error)) {
        // A string_view need not end in a null character, so its length is passed along.
        std::fprintf(stderr, "%.*s: --screenshot: %s\n", static_cast<int>(program.size()), program.data(),
                     error.c_str());
        // A failed screenshot replaces the loop's exit code, and the timings below are still
        // logged.
        exitCode = 1;
    }
    if (options.Frames > 0) {
        const engine::FrameTimeStats t = backend.DrawTimes();
        char line[160];
        std::snprintf(line, sizeof line,
                      "Frame draw time over %d frames: p50 %.3f ms, p99 %.3f ms, max %.3f ms", t.Frames,
                      t.P50, t.P99, t.Max);
        engine::Log::Info(line);
        engine::Engine& engine = engine::Engine::Current();
        // The line is left out when the system is absent or the game did not become ready during
        // the run.
        if (const FrameLimit* limit = engine.GetSystem<FrameLimit>(); limit && limit->readyFrame > 0) {
            std::snprintf(line, sizeof line, "Game ready %.0f ms after launch, in frame %lld", limit->readyMs,
                          limit->readyFrame);
            engine::Log::Info(line);
        }
        const engine::FrameTimeSummary l = engine.LogicTimes().Summary();
        std::snprintf(line, sizeof line,
                      "Frame logic time over %d frames: p50 %.3f ms, p99 %.3f ms, max %.3f ms (frame %lld)",
                      l.Frames, l.P50, l.P99, l.Max, l.MaxFrame);
        engine::Log::Info(line);
    }
    return exitCode;
}

}  // namespace app
