/*
 * Looks the player up afresh on each call; one that is not a Digger gives null.
 */
#include "player/DiggerHost.h"

#include "player/Digger.h"
#include "world/WorldHost.h"

namespace game {

Digger* DiggerHost::Player() {
    const WorldHost* host = WorldHost::Find();
    return host ? dynamic_cast<Digger*>(host->Player()) : nullptr;
}

}  // namespace game
