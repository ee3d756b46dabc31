#pragma once
// A cell of the final boss's body: every hit passes on to the boss, so the body never breaks. It has
// no Breakable, so the character's blocked step into it bumps the boss instead of striking it. Once
// the boss is dead it leaves the grid, opening the way.

#include "engine/scene/Ref.h"
#include "objects/FinalDragon.h"
#include "world/WorldObject.h"

namespace game {

class FinalDragonHitBox : public WorldObject {
public:
    engine::Ref<FinalDragon> Dragon;

    void OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) override {
        if (FinalDragon* boss = Dragon.Get()) boss->OnHit(direction, hitter);
    }
    void OnPhysicsTick() override;
    // Passed on to the boss, when there is one; the body never clangs like a plain block.
    bool OnHammerBump() override {
        if (FinalDragon* boss = Dragon.Get()) boss->OnHammerHit();
        return true;
    }
};

}  // namespace game
