#pragma once
// The game's own physics layers, added to the engine's table. Called once at start by the program
// and the test fixtures; calling it again changes nothing.

namespace game {

void DefineProjectLayers();

}  // namespace game
