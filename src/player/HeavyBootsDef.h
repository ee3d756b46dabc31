#pragma once
// Heavy boots: every landing strikes both neighbours.

#include "player/ItemDef.h"

namespace game {

class HeavyBootsDef : public ItemDef {
public:
    bool IsActive(const Digger* digger) const override;
    void Activate(Digger* digger) override;
};

}  // namespace game
