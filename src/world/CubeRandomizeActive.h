#pragma once
// Keeps its object with a given likelihood; otherwise switches it off and takes it out of the grid.

#include "world/CubeRandomizer.h"

namespace game {

class CubeRandomizeActive : public CubeRandomizer {
public:
    float Likelihood = 0.5f;

    void Randomize(TileMap* section) override;
};

}  // namespace game
