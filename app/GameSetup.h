#pragma once
// The seam between the desktop program and the game: the program makes the engine (window, drawing,
// sound, input, preferences opened) and calls InstallGame once before the first frame, which
// registers and loads the game's scenes. Options such as --offline, --seed and --language reach
// the game here. The game's own save on quit goes through DesktopProgram::Current()->OnQuit, which
// also logs where the run stood ("Run at quit: 12 m, 20 coins") for scripted runs to read back.

#include "DesktopOptions.h"

namespace engine {
class Engine;
}

namespace app {

void InstallGame(engine::Engine& engine, const DesktopOptions& options);
// The stand-ins for the outside services, as the settings file and the switches say (InstallGame
// calls it first).
void InstallStandIns(const DesktopOptions& options);
// --short-run (the program's and simulate's): the first level holds only its first load, without
// enemies, and the end section with the final boss is the section streamed after it. Called once the
// game scene is loaded.
void MakeRunsShort();
// A seeded run (--seed, simulate's): the world's shuffles and the store blocks' draw from the seed
// rather than from the clock, so that a seed plays the same run every time. Called once the game
// scene is loaded; the program seeds the global generators itself.
void SeedShuffles(int seed);

}  // namespace app
