/*
 * Draws one of the possible cells, or the current one, and moves both the object's position and
 * its grid coordinate there.
 */
#include "world/RandomizeStartPosition.h"

#include "engine/core/Log.h"
#include "world/TileMap.h"
#include "world/WorldObject.h"
#include "world/WorldRandom.h"

namespace game {

void RandomizeStartPosition::Randomize(TileMap* section) {
    if (!section) return;
    auto* wo = GetComponent<WorldObject>();
    if (!wo) {
        engine::Log::Error("RandomizeStartPosition without WorldObject", &Owner());
        return;
    }
    const int n = static_cast<int>(PossibleCoords.size());
    // The extra value n means staying put: with three cells, 0 to 2 pick one and 3 keeps the
    // current cell. An empty list can only yield 0, which also stays.
    const int a = WorldRandom::Range(0, n + 1);
    Coord cell = wo->Coord;
    if (a < n) cell = {wo->Coord.Section, PossibleCoords[a].x, PossibleCoords[a].y};
    Owner().SetPosition(section->Owner().Position() + section->LocalPosition(cell));
    wo->MoveCoord(cell);
}

}  // namespace game
