#include "objects/BombDef.h"

#include "flow/Game.h"
#include "player/Digger.h"

namespace game {

void BombDef::Activate(Digger* digger) {
    // The bombs go to the game's character, whoever asked.
    Digger* player = Game::HasInstance() ? Game::Instance().Player() : nullptr;
    if (!player) player = digger;
    if (player) player->Bombs += Count;
}

bool BombDef::Equals(const ItemDef& other) const {
    if (!ItemDef::Equals(other)) return false;
    return static_cast<const BombDef&>(other).Count == Count;
}

}  // namespace game
