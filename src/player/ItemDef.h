#pragma once
// Base of the power-up items. Each item is a component on a scene object of the game scene, listed
// in Game::Items and found by that object's name. Activating an item sets a flag or a value on the
// character; the item can then tell whether it is in effect there.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class Digger;

class ItemDef : public engine::Component {
public:
    // The item's icon, shown by the store blocks and the item views.
    engine::Ref<engine::Object> Icon;
    // Base price in coins; only items with a price are sold.
    int Cost = 0;

    virtual bool IsActive(const Digger* digger) const { return false; }
    virtual void Activate(Digger* digger) {}
    // Already in effect on digger, or already among items (another block of the section sells it).
    virtual bool Redundant(const Digger* digger, const std::vector<ItemDef*>& items) const;
    // The same kind of item at the same price.
    virtual bool Equals(const ItemDef& other) const;

    // A copy of an item's icon (its object tree with the looks of its sprites) under parent, switched
    // on and moved to parent's layer. Item icons live hidden in the game scene; the screens and the
    // store blocks show copies.
    static engine::Object* CopyIcon(const engine::Object& source, engine::Object* parent);

    bool StoreItem() const { return Cost > 0; }
    // A fresh random price on every read: Cost times a store multiplier from 1.0 to 1.9, rounded to
    // the nearest coin, halves to even.
    int ActualCost() const;
    // The price at one entry of the multiplier table.
    int CostAt(int multiplierIndex) const;
};

}  // namespace game
