#pragma once
// Hard boots: blows from below are turned away.

#include "player/ItemDef.h"

namespace game {

class HardBootsDef : public ItemDef {
public:
    bool IsActive(const Digger* digger) const override;
    void Activate(Digger* digger) override;
};

}  // namespace game
