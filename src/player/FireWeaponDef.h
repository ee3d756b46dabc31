#pragma once
// The fire hammer: every strike reaches one cell further.

#include "player/ItemDef.h"

namespace game {

class FireWeaponDef : public ItemDef {
public:
    bool IsActive(const Digger* digger) const override;
    void Activate(Digger* digger) override;
};

}  // namespace game
