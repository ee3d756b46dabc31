#pragma once
// The desktop program's shell: opens the window (or the offscreen screen for --screenshot), makes
// the engine with its render, input and audio systems, opens the preferences, installs the game,
// plays a --script, runs until the player quits or --frames are done, writes the screenshot, and
// saves on the way out: OnQuit first (the game's own save), then the preferences.

#include <functional>

#include "DesktopOptions.h"

namespace app {

class DesktopProgram {
public:
    explicit DesktopProgram(DesktopOptions options);
    ~DesktopProgram();
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

    // The program that is running, or nullptr.
    static DesktopProgram* Current();

    // Returns the exit code: 0, 1 when no display opens, another game has the user folder or the
    // screenshot cannot be written, 2 for a script that does not read.
    int Run();

    // The game's save hook, called once when the program ends, before the preferences are saved.
    std::function<void()> OnQuit;
    const DesktopOptions& Options() const { return options; }

private:
    DesktopOptions options;
    DesktopProgram* previous = nullptr;
};

}  // namespace app
