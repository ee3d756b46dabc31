/*
 * Decides whether a grid object is the player's character; a set test overrides Player.
 */
#include "world/WorldHost.h"

#include "world/WorldObject.h"

namespace game {

bool WorldHost::IsPlayerCharacter(const WorldObject* wo) const {
    if (!wo) return false;
    if (IsPlayerCharacterTest) return IsPlayerCharacterTest(wo);
    return Player() == wo;
}

}  // namespace game
