/*
 * Draws a number from WorldRandom: at or below Likelihood nothing changes, above it the owner is
 * switched off and its WorldObject gives up its coordinate.
 */
#include "world/CubeRandomizeActive.h"

#include "engine/core/Log.h"
#include "world/WorldObject.h"
#include "world/WorldRandom.h"

namespace game {

void CubeRandomizeActive::Randomize(TileMap* section) {
    float u = WorldRandom::Range(0.0f, 1.0f);
    if (u <= Likelihood) return;
    Owner().SetActive(false);
    if (auto* wo = GetComponent<WorldObject>()) {
        wo->RemoveCoord();
    } else {
        engine::Log::Error("CubeRandomizeActive without WorldObject", &Owner());
    }
}

}  // namespace game
