#pragma once
// The in-run shop block. The world hands each placed section's store blocks to ChooseItems; the items
// themselves are still to come.

#include <vector>

#include "world/WorldObject.h"

namespace game {

class StoreCube : public WorldObject {
public:
    // Gives each block a different item. No items exist yet, so nothing is chosen.
    static void ChooseItems(const std::vector<StoreCube*>& cubes) {}
};

}  // namespace game
