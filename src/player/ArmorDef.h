#pragma once
// Armour: the next blow is turned back at the hitter and uses it up.

#include "player/ItemDef.h"

namespace game {

class ArmorDef : public ItemDef {
public:
    bool IsActive(const Digger* digger) const override;
    void Activate(Digger* digger) override;
};

}  // namespace game
