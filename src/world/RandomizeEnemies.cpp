/*
 * Tries to place Count enemies in the section, drawing a cell from Positions and a prefab from
 * Enemies for each one. Cells and prefabs may be drawn repeatedly.
 */
#include "world/RandomizeEnemies.h"

#include "engine/core/Log.h"
#include "world/TileMap.h"
#include "world/WorldRandom.h"

namespace game {

namespace {
// Bounds the search for a free cell per enemy, so a crowded section cannot stall it.
constexpr int maxDraws = 10;

// A cell outside the matrix counts as not free.
bool IsFree(const TileMap& section, const Coord& c) {
    return section.TileMatrix.Contains(c.x, c.y) && !section.TileMatrix.Get(c.x, c.y);
}
}  // namespace

void RandomizeEnemies::Randomize(TileMap* section) {
    if (!section || Count <= 0) return;
    if (Positions.empty() || Enemies.empty()) {
        engine::Log::Error("RandomizeEnemies without positions or enemies", &Owner());
        return;
    }
    for (int n = 0; n < Count; ++n) {
        Coord cell;
        for (int draw = 0; draw < maxDraws; ++draw) {
            cell = Positions[WorldRandom::Range(0, static_cast<int>(Positions.size()))];
            if (IsFree(*section, cell)) break;
        }
        // The loop may have run out of draws on an occupied cell; that enemy is skipped, so fewer
        // than Count can appear.
        if (!IsFree(*section, cell)) continue;
        const auto& enemy = Enemies[WorldRandom::Range(0, static_cast<int>(Enemies.size()))];
        section->InstantiateFromTemplate(enemy, {section->Index, cell.x, cell.y});
    }
}

}  // namespace game
