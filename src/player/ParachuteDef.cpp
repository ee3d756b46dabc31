/*
 * Works through the walker's AirControl flag, so a digger without a walker reads as inactive and
 * activation leaves it unchanged.
 */
#include "player/ParachuteDef.h"

#include "player/Digger.h"
#include "world/Walker.h"

namespace game {

bool ParachuteDef::IsActive(const Digger* digger) const {
    return digger && digger->Walker && digger->Walker->AirControl;
}

void ParachuteDef::Activate(Digger* digger) {
    if (digger && digger->Walker) digger->Walker->AirControl = true;
}

}  // namespace game
