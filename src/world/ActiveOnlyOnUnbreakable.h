#pragma once
// Keeps its object only when the cell right below it holds something that cannot be broken (a spike
// that must stand on stone, for instance).

#include "world/CubeRandomizer.h"

namespace game {

class ActiveOnlyOnUnbreakable : public CubeRandomizer {
public:
    void Randomize(TileMap* section) override;
};

}  // namespace game
