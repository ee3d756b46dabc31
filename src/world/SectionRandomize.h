#pragma once
// Fills the empty interior cells of some of a section's rows with randomly chosen blocks. Sits on the
// section's root beside its TileMap; the world runs it after the per-object randomizers.

#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "world/Coord.h"
#include "world/CubeWeight.h"

namespace game {

class TileMap;

class SectionRandomize : public engine::Component {
public:
    bool RandomizeFirst = false;
    bool RandomizeMid = false;
    bool RandomizeLast = true;
    bool FillLast = false;

    // Fills the chosen rows; emptyWeight is how likely a cell stays empty against a plain block (1).
    void Randomize(float emptyWeight);
    // Fills one row. With fill no cell is left empty; allowUnbreakable lets unbreakable blocks in.
    void Randomize(int row, bool fill, bool allowUnbreakable, float emptyWeight);
    // The free cells from the given one upward, up to 11.
    static int EmptyHeight(const Coord& c);

private:
    std::vector<CubeWeight> cubeWeights;
    std::vector<std::string_view> picks;
};

}  // namespace game
