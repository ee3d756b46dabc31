#pragma once
// One section of the playfield: a Columns x Rows matrix of grid objects, linked to the sections above
// and below it. Every lookup that leaves the section through its top or bottom row continues in the
// neighbour; lookups beside the columns or beyond the stack give none.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "world/Coord.h"
#include "world/GridMatrix.h"
#include "world/Recyclable.h"
#include "world/TileSide.h"

namespace game {

class WorldObject;

class TileMap : public engine::Component, public Recyclable {
public:
    // The grid objects have run their Initialize (set by the world).
    bool Initialized = false;
    // Index of the run's level the section was placed for.
    int Level = 0;
    int Rows = 0;
    int Columns = 0;
    int TileWidth = 1;
    int TileHeight = 1;
    // Marker of the character's start cell, read on the first section.
    engine::Ref<engine::Object> StartPosition;
    bool Flippable = true;
    bool Flipped = false;
    bool ShowGizmos = false;
    // Running number of the placed section (Coord.Section); -1 on a copy never placed.
    int Index = -1;
    engine::Vector3 MarkerPosition;
    GridMatrix<WorldObject> TileMatrix;
    GridMatrix<engine::Object> BackgroundMatrix;
    // Holder of the section's background dressing; none = no dressing.
    engine::Ref<engine::Object> Background;
    engine::Ref<TileMap> PreviousMap;
    engine::Ref<TileMap> NextMap;
    bool IsTutorial = false;
    // Objects are not re-parented into a loading section, and falling objects in it break.
    bool IsLoadingSection = false;
    bool IsTransition = false;
    bool DisableCoins = false;
    game::Coord LastFeature;
    bool HasBackground = false;
    bool DontDestroy = false;
    bool IsEnd = false;
    // The first section of a level placed by streaming: the character reaching it has completed the
    // level above. Cleared once the world has credited that.
    bool OpensLevel = false;
    // The enemies still alive in the section have been counted as left behind in their level.
    bool EnemiesCounted = false;
    // Parent of the section's grid objects (the child "Tiles" unless set).
    engine::Ref<engine::Object> TilesParent;
    // Where the chasing dragon waits, read on the first live section.
    engine::Ref<engine::Object> DragonTransformSpawn;

    void OnCreated() override;
    void OnStarted() override;
    // A reused copy is unplaced again: no number, links, matrix or placement flags.
    void OnRecycled() override;

    // Every grid object below the section takes the cell of its position.
    void InitTileCoords();
    // Rebuilds the matrix from the section's switched-on grid objects, and an empty background matrix.
    void CreateMatrix();
    // The first and last column of a row inside its walls: past the empty cells and the border
    // blocks (those whose template is one of borderIds) at either end. last < first when none is left.
    std::pair<int, int> InnerColumns(int row, const std::vector<std::string>& borderIds) const;
    // The object in a cell of this section or of its neighbours; Coord.Section is ignored. The cell is
    // the one NormalizeCoord names: a row outside the section continues into the neighbours, the
    // column shifted by ColumnShift at every crossing.
    WorldObject* GetTile(const game::Coord& c) const;
    // The same cell expressed in the section that holds its row; None beyond the stack or beside the columns.
    game::Coord NormalizeCoord(const game::Coord& c) const;
    // Sections are centred on x = 0, so a column keeps its place in the world when it crosses from one
    // section into a neighbour of another width only if its index moves by half the difference.
    static int ColumnShift(const TileMap& from, const TileMap& to);
    // The cell centre relative to the section's position.
    engine::Vector3 LocalPosition(const game::Coord& c) const;
    game::Coord GetCoordFromLocalPosition(const engine::Vector3& p) const;
    // Empties a cell of this section's matrix and redraws the sides around it.
    void Remove(const game::Coord& c);
    void UpdateSidesAround(const game::Coord& c);
    void GetTilesAround(const game::Coord& c, WorldObject*& left, WorldObject*& right, WorldObject*& down,
                        WorldObject*& top) const;
    // Computes the object's side masks and hands them to its TileParts.
    void UpdateSides(WorldObject* tile);
    // The two ids are the same kind for side drawing.
    static bool Matches(std::string_view id1, std::string_view id2);
    // Creates a grid object in a cell of this section; none (with an error) for a cell outside the grid.
    // A kind the pool knows comes from the pool, put back as it was built.
    WorldObject* InstantiateFromTemplate(const engine::PrefabRef& prefab, const game::Coord& p);
    // The same with the world's template of that name.
    WorldObject* InstantiateFromTemplate(std::string_view templateName, const game::Coord& p);
    // Dresses the section's background once (TileMapBackground.cpp): features and wall pieces from the
    // pool, spaced from the last feature of the section above.
    void SetupBackground();
    // Gives every background piece back to the pool.
    void FreeBackground();
    // Hands every coin below the section back to the pool (collected ones still waiting included); the
    // matrix keeps its entries.
    void FreeCoins();

    // Template ids that the side drawing treats as one kind.
    static constexpr std::string_view SideWallId = "181258e44f8384f19b56428f16ded3bf";
    static constexpr std::string_view UnbreakableId = "95a58654e82064870a525b458a9cb360";

private:
    // The section that holds the row of c, and c expressed in it (the column may lie beside its grid);
    // none beyond the stack.
    const TileMap* Locate(const game::Coord& c, game::Coord& cell) const;
    // A copy of the kind from the pool, put back as built; none when the pool does not keep the kind.
    static engine::Object* TakePooled(const std::string& kind);
};

}  // namespace game
