#include "objects/BombDef.h"

#include "player/Digger.h"
#include "player/DiggerHost.h"

namespace game {

void BombDef::Activate(Digger* digger) {
    // The bombs go to the character in play, whoever asked.
    Digger* player = DiggerHost::Player();
    if (!player) player = digger;
    if (player) player->Bombs += Count;
}

bool BombDef::Equals(const ItemDef& other) const {
    if (!ItemDef::Equals(other)) return false;
    return static_cast<const BombDef&>(other).Count == Count;
}

}  // namespace game
