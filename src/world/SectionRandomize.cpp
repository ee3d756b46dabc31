/*
 * Picks blocks for the interior cells of a row by weighted chance and places them where the matrix
 * shows no object. The call without a row walks the chosen rows from the top and hands them to the
 * row version, which works in three passes: draw a pick for each column, correct the row as a
 * whole, then instantiate. Placing comes last, so the picks are drawn against the row as it stood
 * before.
 */
#include "world/SectionRandomize.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "world/TileMap.h"
#include "world/World.h"
#include "world/WorldObject.h"
#include "world/WorldRandom.h"

namespace game {

namespace {

// An empty pick under this many free cells (the cell itself included) becomes a block, so that no long
// open shaft is left.
constexpr int maxShaft = 7;

}  // namespace

void SectionRandomize::Randomize(float emptyWeight) {
    auto* section = GetComponent<TileMap>();
    if (!section) {
        engine::Log::Error("SectionRandomize without TileMap", &Owner());
        return;
    }
    if (RandomizeFirst) Randomize(0, false, false, emptyWeight);
    if (RandomizeMid) {
        for (int row = 1; row <= section->Rows - 2; ++row)
            Randomize(row, false, false, emptyWeight);
    }
    if (RandomizeLast && section->Rows > 0) Randomize(section->Rows - 1, false, false, emptyWeight);
}

void SectionRandomize::Randomize(int row, bool fill, bool allowUnbreakable, float emptyWeight) {
    auto* section = GetComponent<TileMap>();
    if (!section || row < 0 || row >= section->Rows) return;
    section->CreateMatrix();
    const GridMatrix<WorldObject>& matrix = section->TileMatrix;
    static const std::vector<std::string> noBorders;
    const std::vector<std::string>& borderIds =
        World::HasInstance() ? World::Instance().BorderIds() : noBorders;

    const auto [left, right] = section->InnerColumns(row, borderIds);
    if (right < left) return;

    cubeWeights.clear();
    cubeWeights.push_back({"", fill ? 0.0f : emptyWeight});
    cubeWeights.push_back({"Cube", 1.0f});
    cubeWeights.push_back({"UnbreakableCube", allowUnbreakable ? 1.0f : 0.0f});
    cubeWeights.push_back({"CrackedCube", fill ? 0.0f : 0.05f});
    cubeWeights.push_back({"PushCube", fill ? 0.0f : 0.08f});
    float total = 0;
    for (const auto& w : cubeWeights)
        total += w.Weight;

    picks.assign(static_cast<size_t>(right - left + 1), std::string_view{});
    for (int x = left; x <= right; ++x) {
        float r = WorldRandom::Range(0.0f, total);
        std::string_view pick;
        // With emptyWeight 1 and no fill the total is 2.13: a draw of 1.5 passes the empty entry
        // (0.5 left) and ends on Cube (-0.5). Zero weights are skipped so that a draw of 0 cannot
        // pick them; if rounding leaves r above 0, the last weighted entry stands.
        for (const auto& w : cubeWeights) {
            if (w.Weight == 0) continue;
            pick = w.Name;
            r -= w.Weight;
            if (r <= 0) break;
        }
        if (pick.empty() && EmptyHeight({section->Index, x, row}) >= maxShaft) pick = "Cube";
        picks[x - left] = pick;
    }

    // One free cell with another pick than UnbreakableCube clears the flag. Otherwise the row
    // turns to Cube, so that its gaps are not all closed by unbreakable blocks.
    bool onlyUnbreakableGaps = true;
    for (int x = left; x <= right; ++x) {
        if (picks[x - left] != "UnbreakableCube" && !matrix.Get(x, row)) {
            onlyUnbreakableGaps = false;
            break;
        }
    }
    if (onlyUnbreakableGaps) std::fill(picks.begin(), picks.end(), std::string_view("Cube"));

    for (int x = left; x <= right; ++x) {
        std::string_view pick = picks[x - left];
        if (!pick.empty() && !matrix.Get(x, row))
            section->InstantiateFromTemplate(pick, {section->Index, x, row});
    }
}

// Looks upward by lowering y. Objects that are not Hermetic count as free, so a Hermetic one three
// rows up gives 3.
int SectionRandomize::EmptyHeight(const Coord& c) {
    if (!World::HasInstance()) return 11;
    const World& world = World::Instance();
    for (int i = 0; i <= 10; ++i) {
        const WorldObject* wo = world.GetTile(world.NormalizeCoord(c + Coord{0, -i}));
        if (wo && wo->Hermetic) return i;
    }
    return 11;
}

}  // namespace game
