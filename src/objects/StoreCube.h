#pragma once
// The in-run shop block. Each placed section's store blocks are handed to ChooseItems (the game object
// passes the world's word on, WorldHost::SectionPlaced); the items themselves are still to come.

#include <vector>

#include "world/WorldObject.h"

namespace engine {
class Object;
}

namespace game {

class StoreCube : public WorldObject {
public:
    // Gives each block a different item. No items exist yet, so nothing is chosen.
    static void ChooseItems(const std::vector<StoreCube*>& cubes) {}
    // ChooseItems for the store blocks of a placed section that are switched on within it.
    static void ChooseItemsIn(const engine::Object& section);
};

}  // namespace game
