#pragma once
// A cell of the final boss's body. It has no Breakable, so the character bumps it instead of
// striking it; passing hits on to the boss comes with the boss.

#include "engine/scene/Ref.h"
#include "objects/FinalDragon.h"
#include "world/WorldObject.h"

namespace game {

class FinalDragonHitBox : public WorldObject {
public:
    engine::Ref<FinalDragon> Dragon;
};

}  // namespace game
