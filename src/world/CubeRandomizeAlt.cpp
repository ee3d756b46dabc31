/*
 * Lets one random draw decide which object stays on: 0 the owner, 1 the alternative, 2 neither.
 * Without an alternative nothing is drawn or switched.
 */
#include "world/CubeRandomizeAlt.h"

#include "engine/core/Log.h"
#include "world/WorldRandom.h"

namespace game {

void CubeRandomizeAlt::Randomize(TileMap* section) {
    engine::Object* alternative = Alternative.Get();
    if (!alternative) {
        engine::Log::Error("CubeRandomizeAlt without alternative", &Owner());
        return;
    }
    int a = WorldRandom::Range(0, InactiveAlternative ? 3 : 2);
    Owner().SetActive(a == 0);
    alternative->SetActive(a == 1);
}

}  // namespace game
