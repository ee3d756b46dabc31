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

    // Passed on to the boss, when there is one; the body never clangs like a plain block.
    bool OnHammerBump() override {
        if (FinalDragon* boss = Dragon.Get()) boss->OnHammerHit();
        return true;
    }
};

}  // namespace game
