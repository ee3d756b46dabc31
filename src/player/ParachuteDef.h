#pragma once
// The parachute: the character steers while it falls, and falls slower. Without a walker it does nothing.

#include "player/ItemDef.h"

namespace game {

class ParachuteDef : public ItemDef {
public:
    bool IsActive(const Digger* digger) const override;
    void Activate(Digger* digger) override;
};

}  // namespace game
