#pragma once
// A still stretch of the shaft as the game shows it while digging: the backdrop, the side walls,
// earth with its edges, seams and ornaments, stone ledges, cracked, push, gift and bars blocks, a
// block full of coins, coins, spikes and the digger, on a grid of its own. Nothing in it moves and
// its look is the same every time it is built in a fresh engine, so it serves for comparing
// pictures and for timing the drawing.

#include <vector>

namespace engine {
class Camera;
}

namespace game {

class WorldObject;

// Builds the scene in the current engine (block kinds registered on the way) and gives its camera,
// which looks at it from cameraY (a fraction of a cell puts the blocks between pixels, as a
// moving camera does).
engine::Camera* BuildStillScene(float cameraY = 0.37f);

// The block kind a letter of such a grid stands for: the letters of section grids, 'G' and 'B'
// (earth: full of coins, broken), 'L' and 'R' (stone sticking out of the left or right wall), 'P'
// (a moving platform); nullptr for any other letter.
const char* GridKind(char letter);

// Hands every block of a grid (row by row from the top, width cells a row, none where empty) the
// side masks a section would: a side is drawn unless a block of the same kind covers it, and a
// flag of the empty mask is cleared where the neighbour cell is empty.
void UpdateGridSides(const std::vector<WorldObject*>& grid, int width);

}  // namespace game
