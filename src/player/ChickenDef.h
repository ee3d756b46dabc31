#pragma once
// The chicken companion: a new one follows the character unless a live one does.

#include "player/ItemDef.h"

namespace game {

class ChickenDef : public ItemDef {
public:
    bool IsActive(const Digger* digger) const override;
    void Activate(Digger* digger) override;
};

}  // namespace game
