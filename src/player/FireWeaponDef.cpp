/*
 * Keeps its state in the character's HitDistance: activation sets 1, and any positive value reads
 * as active.
 */
#include "player/FireWeaponDef.h"

#include "player/Digger.h"

namespace game {

bool FireWeaponDef::IsActive(const Digger* digger) const {
    return digger && digger->HitDistance > 0;
}

void FireWeaponDef::Activate(Digger* digger) {
    if (digger) digger->HitDistance = 1;
}

}  // namespace game
