#pragma once
// The fortune wheel: the store blocks of the character's section go dark and the wheel comes up. It
// never counts as in effect, so it is never redundant.

#include "player/ItemDef.h"

namespace game {

class FortuneDef : public ItemDef {
public:
    void Activate(Digger* digger) override;
};

}  // namespace game
