#pragma once
// The coin magnet item: a coin magnet on the character unless it has one.

#include "player/ItemDef.h"

namespace game {

class CoinMagnetDef : public ItemDef {
public:
    bool IsActive(const Digger* digger) const override;
    void Activate(Digger* digger) override;
};

}  // namespace game
