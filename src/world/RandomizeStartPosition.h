#pragma once
// Moves its grid object to one of a few cells, or leaves it where it stands.

#include <vector>

#include "world/Coord.h"
#include "world/CubeRandomizer.h"

namespace game {

class RandomizeStartPosition : public CubeRandomizer {
public:
    // Columns and rows within the section; their Section is not used.
    std::vector<Coord> PossibleCoords;

    void Randomize(TileMap* section) override;
};

}  // namespace game
