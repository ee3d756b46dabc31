/*
 * The character's HardBoots flag is the item's whole state, so activating twice changes nothing.
 */
#include "player/HardBootsDef.h"

#include "player/Digger.h"

namespace game {

bool HardBootsDef::IsActive(const Digger* digger) const {
    return digger && digger->HardBoots;
}

void HardBootsDef::Activate(Digger* digger) {
    if (digger) digger->HardBoots = true;
}

}  // namespace game
