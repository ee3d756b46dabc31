#include "player/ChickenDef.h"

#include "flow/Game.h"
#include "objects/Chicken.h"

namespace game {

bool ChickenDef::IsActive(const Digger* digger) const {
    const Game* game = Game::HasInstance() ? Game::GetInstance() : nullptr;
    return game && game->Chicken && !game->Chicken->Broken();
}

void ChickenDef::Activate(Digger* digger) {
    if (Game::HasInstance()) Game::Instance().ActivateChicken();
}

}  // namespace game
