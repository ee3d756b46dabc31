#include "player/ItemDef.h"

#include <cmath>
#include <typeinfo>

#include "engine/core/Random.h"
#include "game/GameVars.h"

namespace game {

bool ItemDef::Redundant(const Digger* digger, const std::vector<ItemDef*>& items) const {
    if (IsActive(digger)) return true;
    for (const ItemDef* item : items) {
        if (item && item->Equals(*this)) return true;
    }
    return false;
}

bool ItemDef::Equals(const ItemDef& other) const {
    return typeid(*this) == typeid(other) && Cost == other.Cost;
}

int ItemDef::ActualCost() const {
    // The last multiplier of the table is never drawn.
    const int count = static_cast<int>(GameVars::StoreLevelMultiplier.size());
    return CostAt(engine::Random::Range(0, count - 1));
}

int ItemDef::CostAt(int multiplierIndex) const {
    const auto& table = GameVars::StoreLevelMultiplier;
    const int last = static_cast<int>(table.size()) - 1;
    const int index = multiplierIndex < 0 ? 0 : (multiplierIndex > last ? last : multiplierIndex);
    // Single precision on purpose: 25 x 1.1f lands on 27.5 and rounds to 28.
    const float price = static_cast<float>(Cost) * table[static_cast<size_t>(index)];
    return static_cast<int>(std::nearbyint(price));
}

}  // namespace game
