/*
 * Picks a random beat and turns it into the crusher's Offset, leaving objects without a
 * CrusherBlock alone.
 */
#include "world/ThwompRandomizer.h"

#include "engine/core/Log.h"
#include "world/BeatBlocks.h"
#include "world/WorldRandom.h"

namespace game {

void ThwompRandomizer::Randomize(TileMap* section) {
    auto* crusher = GetComponent<CrusherBlock>();
    if (!crusher) return;
    if (Beats <= 0) {
        engine::Log::Error("ThwompRandomizer needs at least one beat", &Owner());
        return;
    }
    const int k = WorldRandom::Range(0, Beats);
    // With Beats 4 and k 1, Offset becomes a quarter of Period.
    crusher->Offset = crusher->Period * static_cast<float>(k) / static_cast<float>(Beats);
}

}  // namespace game
