#pragma once
// Adds enemies to free cells of the section, chosen among a list of positions.

#include <vector>

#include "engine/scene/Prefab.h"
#include "world/Coord.h"
#include "world/CubeRandomizer.h"

namespace game {

class RandomizeEnemies : public CubeRandomizer {
public:
    std::vector<engine::PrefabRef> Enemies;
    // Columns and rows within the section; their Section is not used.
    std::vector<Coord> Positions;
    int Count = 0;

    void Randomize(TileMap* section) override;
};

}  // namespace game
