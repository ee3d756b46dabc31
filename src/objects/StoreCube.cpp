#include "objects/StoreCube.h"

#include "engine/scene/Object.h"
#include "world/World.h"

namespace game {

void StoreCube::ChooseItemsIn(const engine::Object& section) {
    std::vector<StoreCube*> stores;
    for (StoreCube* store : section.GetComponentsInChildren<StoreCube>(true)) {
        if (World::SwitchedOnWithin(store->Owner(), section)) stores.push_back(store);
    }
    ChooseItems(stores);
}

}  // namespace game
