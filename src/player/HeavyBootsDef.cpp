/*
 * Reads and sets the character's HitSidesWhenLanding flag; a null digger counts as inactive and
 * ignores activation.
 */
#include "player/HeavyBootsDef.h"

#include "player/Digger.h"

namespace game {

bool HeavyBootsDef::IsActive(const Digger* digger) const {
    return digger && digger->HitSidesWhenLanding;
}

void HeavyBootsDef::Activate(Digger* digger) {
    if (digger) digger->HitSidesWhenLanding = true;
}

}  // namespace game
