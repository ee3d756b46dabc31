#pragma once
// One daily gift: an item, named as its definition's object.

#include <string>

namespace game {

enum class GiftType : int { Item = 0 };

struct Gift {
    GiftType Type = GiftType::Item;
    std::string Name;

    // The item's translated name.
    std::string DisplayName() const;
    // The item's own reminder text when it has one, else the general one.
    std::string NotificationKey() const;
    // The item on the character, the run started, the pop-up shown; no gift waits any more. An item
    // that does not exist is skipped (the lookup says which).
    void Redeem() const;
};

}  // namespace game
