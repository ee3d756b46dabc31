#pragma once
// The bomb item: adds its Count of bombs to the character.

#include "player/ItemDef.h"

namespace game {

class BombDef : public ItemDef {
public:
    int Count = 1;

    void Activate(Digger* digger) override;
    // Also the same number of bombs.
    bool Equals(const ItemDef& other) const override;
};

}  // namespace game
