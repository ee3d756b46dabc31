/*
 * Keeps armour as one flag on the digger; a null digger is ignored.
 */
#include "player/ArmorDef.h"

#include "player/Digger.h"

namespace game {

bool ArmorDef::IsActive(const Digger* digger) const {
    return digger && digger->Armor;
}

void ArmorDef::Activate(Digger* digger) {
    if (digger) digger->Armor = true;
}

}  // namespace game
