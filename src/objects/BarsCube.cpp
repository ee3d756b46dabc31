/*
 * Looks outward along the row on each side and lights that side's ray at the first tile met;
 * without a world both rays stay off.
 */
#include "objects/BarsCube.h"

#include "engine/scene/Object.h"
#include "world/World.h"

namespace game {

void BarsCube::Initialize() {
    World* world = World::HasInstance() ? World::GetInstance() : nullptr;
    const int offsets[2] = {-1, 1};
    for (int i = 0; i < 2; ++i) {
        engine::Object* ray = LightRays[i].Get();
        if (ray) ray->SetActive(false);
        if (!world) continue;
        for (int d = 1; d <= ScanRange; ++d) {
            const game::Coord cell = world->NormalizeCoord(Coord + game::Coord(offsets[i] * d, 0));
            if (world->GetTile(cell)) {
                if (ray) ray->SetActive(true);
                break;
            }
        }
    }
}

}  // namespace game
