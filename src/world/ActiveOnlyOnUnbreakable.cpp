/*
 * Switches the object on or off by the tile one row down in the section's matrix; rows count
 * downwards, so below means y + 1.
 */
#include "world/ActiveOnlyOnUnbreakable.h"

#include "engine/core/Log.h"
#include "world/TileMap.h"
#include "world/WorldObject.h"

namespace game {

void ActiveOnlyOnUnbreakable::Randomize(TileMap* section) {
    if (!section) return;
    Coord cell;
    if (const auto* wo = GetComponent<WorldObject>()) {
        cell = wo->Coord;
    } else {
        cell = section->GetCoordFromLocalPosition(section->Owner().InverseTransformPoint(Owner().Position()));
    }
    // The last row has nothing beneath it within the section, so the object goes off without a
    // lookup.
    if (cell.y >= section->Rows - 1) {
        engine::Log::Error("Last row active on unbreakable", &Owner());
        Owner().SetActive(false);
        return;
    }
    const WorldObject* below = section->TileMatrix.Get(cell.x, cell.y + 1);
    Owner().SetActive(below && !below->Breakable);
}

}  // namespace game
