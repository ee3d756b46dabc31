#pragma once
// The dressing behind a section's blocks, drawn from pooled pieces: multi-cell features placed at
// random where a rectangle of free cells allows (kept apart from the last feature placed, and aligned
// against the side walls when they ask), and a one-cell wall piece in every other cell inside the walls.
// The pieces sit in the section's BackgroundMatrix: a feature's anchor cell holds its copy, its other
// cells a shared placeholder that is never given back to the pool.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "world/Coord.h"

namespace engine {
class Object;
}

namespace game {

class TileMap;

// Flags of the sides a feature must touch side-wall blocks along.
enum class AlignmentType : int {
    None = 0,
    Left = 1,
    Right = 2,
    Top = 4,
    Bottom = 8,
    LeftTop = 5,
    RightTop = 6,
    LeftBottom = 9,
    RightBottom = 10,
};

class Background : public engine::Component {
public:
    static constexpr const char* WallKey = "Wall";

    struct Feature {
        engine::PrefabRef Object;
        int Columns = 1;
        int Rows = 1;
        int PoolSize = 1;
        bool UseWhenLoading = true;
        game::AlignmentType AlignmentType = game::AlignmentType::None;
        float Weight = 1;
        // The pool key; must be the template's name.
        std::string name;
        // name, or a single space when it is empty.
        std::string Name() const { return name.empty() ? std::string(" ") : name; }
        bool Has(game::AlignmentType flag) const {
            return (static_cast<int>(AlignmentType) & static_cast<int>(flag)) != 0;
        }
    };

    std::vector<Feature> Features;
    float FeatureChance = 0.1f;
    engine::PrefabRef Wall;
    int PoolSize = 1;
    int maxRows = 0;
    int maxColumns = 0;
    std::vector<int> emptyRowsPerColumn;
    std::vector<const Feature*> fitFeatures;
    engine::Ref<engine::Object> placeHolder;

    void Init();
    // A feature at cell when one may start there and is drawn, else a wall piece; the last feature's
    // bottom-right cell, moved on when a feature was placed.
    Coord Setup(Coord cell, Coord lastFeature);
    bool SetupFeature(Coord cell, Coord& lastFeature);
    bool Fit(Coord cell, const Feature& feature, const std::vector<int>& emptyRows) const;
    void SetupWall(Coord cell);
    // A pooled copy of name switched on at the cell centre of its section; none (with an error) for a
    // missing template or a cell of a section that is not live.
    engine::Object* Setup(Coord cell, const engine::PrefabRef& templ, const std::string& name);
    bool IsEmpty(Coord cell) const;
    bool IsBorder(Coord cell, Coord offset) const;
    // Gives the piece of a cell back to the pool (not the placeholder) and empties the cell.
    void Free(Coord cell);
    // The same for a section in hand, also one the world no longer lists (released after a restart).
    void Free(TileMap& section, int x, int y);

private:
    static TileMap* LiveSection(int index);
};

}  // namespace game
