#pragma once
// Shifts the crusher on the same object by a whole number of beats within its period, so that crushers
// of one template do not all strike together.

#include "world/CubeRandomizer.h"

namespace game {

class ThwompRandomizer : public CubeRandomizer {
public:
    int Beats = 4;

    void Randomize(TileMap* section) override;
};

}  // namespace game
