/*
 * Adds the magnet to the character's own object and keeps it in the character's CoinMagnet, which
 * both marks the item active and prevents a second one.
 */
#include "objects/CoinMagnetDef.h"

#include "engine/scene/Object.h"
#include "objects/CoinMagnet.h"
#include "player/Digger.h"

namespace game {

bool CoinMagnetDef::IsActive(const Digger* digger) const {
    return digger && digger->CoinMagnet;
}

void CoinMagnetDef::Activate(Digger* digger) {
    if (!digger || digger->CoinMagnet) return;
    digger->CoinMagnet = digger->Owner().AddComponent<CoinMagnet>();
}

}  // namespace game
