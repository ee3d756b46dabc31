#pragma once
// What the game and the gallery share around their frame loop: the window the command line asks for
// (offscreen on a fixed 60 Hz clock for --screenshot, so the same run gives the same picture), the
// end of a --frames run, and what such a run leaves behind: the screenshot and the frames' draw times
// in the log.

#include <string_view>

#include "DesktopOptions.h"
#include "engine/backend/sdl/SdlBackend.h"

namespace engine {
class Engine;
}

namespace app {

// The size, fullscreen, mute and offscreen clock of the options; the title is the caller's.
engine::SdlBackendOptions WindowOptions(const DesktopOptions& options);

// With --frames N: quits after the N-th frame from now.
void LimitFrames(engine::Engine& engine, const DesktopOptions& options);

// After the loop: writes the --screenshot and logs the draw times of a --frames run. Returns exitCode,
// or 1 (with the reason on stderr after the program's name) when the screenshot cannot be written.
int FinishRun(engine::SdlBackend& backend, const DesktopOptions& options, int exitCode,
              std::string_view program);

}  // namespace app
