/*
 * Builds small stacks of sections and checks how cells are looked up across them, which objects
 * enter a section's matrix, and which side masks its blocks receive. Most tests make sections, put
 * blocks in them and then place them in the world, because indexes, neighbour links and matrix
 * entries are read only after placing. Where exact columns matter, Flippable is cleared so that
 * the layout stays as written. Side masks are caught by a recording component instead of being
 * drawn. The last tests cover building blocks at run time, a map that no world has placed, and
 * coins going back to the pool.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "game/Pool.h"
#include "world/Coin.h"
#include "world/TileParts.h"

using engine::LogLevel;
using game::Coord;
using game::TileSide;

namespace {

// Takes the place of the drawing component: the override keeps the last pair of masks and switches
// no pieces, so a test sees exactly what the map passed.
class RecordingParts : public game::TileParts {
public:
    void UpdateSides(TileSide s, TileSide e) override {
        sides = s;
        emptySides = e;
        // Counted so that a redraw is noticed even when the masks come out the same.
        ++calls;
    }
    TileSide sides = TileSide::None;
    TileSide emptySides = TileSide::None;
    int calls = 0;
};

class TileMapTest : public worldtest::WorldTest {
protected:
    // A block with a side-drawing component and the given template id.
    std::pair<game::WorldObject*, RecordingParts*> DrawnBlock(game::TileMap* s, std::string_view id, int x,
                                                              int y) {
        game::WorldObject* wo = Put(s, cube, x, y);
        // Drawn blocks all come from the cube prefab, so this id is what tells one kind from
        // another when neighbours are matched. It has to be set before the sides are worked out.
        wo->TemplateId = std::string(id);
        auto* parts = wo->Owner().AddComponent<RecordingParts>();
        // The map reaches the component through this list, so adding it to the object alone would
        // record nothing.
        wo->TileParts.push_back(parts);
        return {wo, parts};
    }
};

TEST_F(TileMapTest, LookupsFollowRowsIntoTheNeighbours) {
    // The four sections are numbered 4 to 7, so a lookup that took the index for a position in the
    // list would go wrong.
    game::World::IndexSection = 4;
    std::vector<game::TileMap*> made;
    std::vector<game::WorldObject*> marks;
    for (int i = 0; i < 4; ++i)
        made.push_back(MakeSection(5, 10));
    marks.push_back(Put(made[0], cube, 2, 9));
    marks.push_back(Put(made[2], cube, 2, 0));
    marks.push_back(Put(made[3], cube, 2, 3));
    for (auto* s : made) {
        s->Flippable = false;
        Place(s);
    }
    game::TileMap* five = made[1];
    ASSERT_EQ(five->Index, 5);
    // Rows run on past the section's own ten: -1 is row 9 of section 4, 10 is row 0 of section 6,
    // and 23 is 23 - 10 - 10 = row 3 of section 7.
    EXPECT_EQ(five->GetTile({5, 2, -1}), marks[0]);
    EXPECT_EQ(five->GetTile({5, 2, 10}), marks[1]);
    EXPECT_EQ(five->GetTile({5, 2, 23}), marks[2]);
    EXPECT_EQ(five->GetTile({-1, 2, 23}), marks[2]) << "the Section of the argument is ignored";
    // Beside the columns there is nothing, even where a neighbour exists.
    EXPECT_EQ(five->GetTile({5, -1, 0}), nullptr);
    EXPECT_EQ(five->GetTile({5, 5, 0}), nullptr);
    EXPECT_EQ(made[0]->GetTile({4, 2, -1}), nullptr) << "nothing above the first section";

    // The walk goes from map to map by these links. Section 7 still exists, but row 23 can no
    // longer be reached through section 6.
    made[2]->NextMap = nullptr;  // section 7 no longer linked below
    EXPECT_EQ(five->GetTile({5, 2, 23}), nullptr);
}

TEST_F(TileMapTest, NormalizeExpressesTheCellInItsOwnSection) {
    game::World::IndexSection = 3;
    auto s = Stack({10, 10, 10});
    // Going up adds the rows of each section entered: -11 + 10 = -1 in section 4, then -1 + 10 = 9
    // in section 3. Going down subtracts them: 25 - 10 - 10 = 5 in section 5.
    EXPECT_EQ(s[2]->NormalizeCoord({5, 2, -11}), Coord(3, 2, 9));
    EXPECT_EQ(s[0]->NormalizeCoord({3, 2, 25}), Coord(5, 2, 5));
    EXPECT_EQ(s[1]->NormalizeCoord({4, 7, 3}), Coord::None) << "column outside the grid";
    // Section 5 can still step up to section 4 but not beyond it. A walk that stops halfway gives
    // None, not the last cell it reached.
    s[1]->PreviousMap = nullptr;
    EXPECT_EQ(s[2]->NormalizeCoord({5, 2, -11}), Coord::None);
}

TEST_F(TileMapTest, ACellKeepsItsPlaceInTheWorldAcrossSectionsOfOtherWidths) {
    game::World::IndexSection = 0;
    game::TileMap* wide = Place(MakeSection(9, 4));
    game::TileMap* narrow = Place(MakeSection(5, 4));
    for (auto* s : {wide, narrow})
        s->Flippable = false;
    // Both are centred on x = 0: column 4 of nine is column 2 of five.
    EXPECT_EQ(wide->NormalizeCoord({0, 4, 4}), Coord(1, 2, 0));
    // The way back adds the two columns again, (9 - 5) / 2 = 2, so column 2 becomes 4, and row -1
    // becomes the last of four rows.
    EXPECT_EQ(narrow->NormalizeCoord({1, 2, -1}), Coord(0, 4, 3));
    // Column 0 of nine would be column -2 of five.
    EXPECT_EQ(wide->NormalizeCoord({0, 0, 4}), Coord::None) << "no cell of the narrow section lies below";
    engine::Vector3 above = world->GetPositionFromCoord({0, 4, 3});
    engine::Vector3 below = world->GetPositionFromCoord(wide->NormalizeCoord({0, 4, 4}));
    EXPECT_FLOAT_EQ(above.x, below.x);
}

TEST_F(TileMapTest, EveryLookupAcrossAWidthChangeNamesTheCellNormalizationNames) {
    // Nine columns over five over nine: column 4 of nine is column 2 of five.
    game::TileMap* wide = MakeSection(9, 3);
    game::TileMap* narrow = MakeSection(5, 3);
    game::TileMap* under = MakeSection(9, 3);
    for (game::TileMap* s : {wide, narrow, under}) {
        s->Flippable = false;
        for (int y = 0; y < s->Rows; ++y) {
            for (int x = 0; x < s->Columns; ++x) {
                // A checkerboard gives the lookups below both filled and empty cells to agree on.
                if ((x + y) % 2 == 0) Put(s, cube, x, y);
            }
        }
    }
    // A wall block of the wide section's last row, standing on the narrow section's side wall.
    auto [onWall, parts] = DrawnBlock(wide, game::TileMap::SideWallId, 2, 2);
    // Column 0 of the narrow section lies under column 2 of the wide one. Both cells already hold
    // a checkerboard cube, and the block put in later takes the cell.
    DrawnBlock(narrow, game::TileMap::SideWallId, 0, 0);
    for (game::TileMap* s : {wide, narrow, under})
        Place(s);

    for (game::TileMap* from : {wide, narrow, under}) {
        // Rows and columns run past the three-row sections and the nine columns, so every section
        // is also asked for cells that do not exist.
        for (int y = -4; y < 7; ++y) {
            for (int x = -3; x < 12; ++x) {
                const Coord c(from->Index, x, y);
                const Coord n = from->NormalizeCoord(c);
                // Compared for None too: a cell that cannot be resolved must be empty by both
                // routes.
                EXPECT_EQ(from->GetTile(c), world->GetTile(n)) << c.ToString() << " is " << n.ToString();
                if (n == Coord::None) continue;
                // Subtraction has to undo the normalization, giving back the same x and y even
                // when the two coordinates lie in sections of different widths.
                const Coord offset = n - Coord(from->Index, 0, 0);
                EXPECT_EQ(offset.x, x)
                    << "the offset of " << n.ToString() << " from (" << from->Index << ", 0, 0)";
                EXPECT_EQ(offset.y, y)
                    << "the offset of " << n.ToString() << " from (" << from->Index << ", 0, 0)";
            }
        }
    }
    EXPECT_EQ(Coord(1, 0, 0) - Coord(0, 2, 2), Coord(0, 0, 1)) << "the narrow wall lies right below";
    EXPECT_EQ(Coord(0, 2, 2) - Coord(1, 0, 0), Coord(1, 0, -1));

    // The block stands in the last row, so its lower neighbour is found in the next section, which
    // must already be placed and linked.
    world->InitializeTileSides(wide);
    EXPECT_FALSE(game::HasAny(parts->sides, TileSide::Down)) << "joined to the wall below";
    EXPECT_TRUE(game::HasAny(parts->emptySides, TileSide::Down));
}

TEST_F(TileMapTest, MatrixSkipsTriggersSwitchedOffObjectsAndCellsOutsideTheGrid) {
    game::TileMap* s = MakeSection(5, 4);
    game::WorldObject* trigger = Put(s, cube, 1, 1);
    // Both the trigger flag and the switched-off state are set before placing, when the matrix is
    // filled.
    trigger->IsTrigger = true;
    game::WorldObject* off = Put(s, cube, 2, 1);
    off->Owner().SetActive(false);
    game::WorldObject* first = Put(s, cube, 3, 1);
    game::WorldObject* second = Put(s, unbreakable, 3, 1);
    // Column 7 of a five-column grid: the object still gets its coordinate and a warning, but no
    // matrix entry.
    game::WorldObject* outside = Put(s, cube, 7, 2);
    s->Flippable = false;
    Place(s);  // the section itself stays switched off while it is placed

    EXPECT_EQ(s->TileMatrix.Get(1, 1), nullptr);
    EXPECT_EQ(s->TileMatrix.Get(2, 1), nullptr);
    EXPECT_EQ(s->TileMatrix.Get(3, 1), second) << "a later object in the same cell wins";
    EXPECT_NE(first, second);
    EXPECT_EQ(outside->Coord, Coord(0, 7, 2));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "Grid object outside the grid"));
    EXPECT_EQ(s->TileMatrix.Get(7, 2), nullptr);
}

TEST_F(TileMapTest, SideMasksCoverMatchingNeighboursAndFlagEmptyCells) {
    game::TileMap* s = MakeSection(5, 4);
    auto [block, parts] = DrawnBlock(s, game::TileMap::UnbreakableId, 2, 2);
    DrawnBlock(s, game::TileMap::SideWallId, 3, 2);     // right: the paired kind
    DrawnBlock(s, game::TileMap::UnbreakableId, 2, 1);  // top: the same kind
    Put(s, cube, 2, 3);                                 // down: another kind
    s->Flippable = false;
    Place(s);
    world->InitializeTileSides(s);
    // A side is drawn where the neighbour is neither the same kind nor the paired one: the left
    // cell is empty and the lower one holds a plain cube.
    EXPECT_EQ(parts->sides, TileSide::Left | TileSide::Down);
    // A set bit here marks a cell that holds something, whatever its kind.
    EXPECT_EQ(parts->emptySides, TileSide::Right | TileSide::Top | TileSide::Down)
        << "only the left cell is empty";

    // Taking the right neighbour away redraws the block.
    int before = parts->calls;
    // Right was covered by the paired kind. Once that block is gone the side opens and its
    // occupied bit clears.
    s->Remove({0, 3, 2});
    EXPECT_GT(parts->calls, before);
    EXPECT_EQ(parts->sides, TileSide::Left | TileSide::Right | TileSide::Down);
    EXPECT_FALSE(game::HasAny(parts->emptySides, TileSide::Right));
}

TEST_F(TileMapTest, MissingSidePartIsLoggedAndSkipped) {
    game::TileMap* s = MakeSection(5, 4);
    auto [block, parts] = DrawnBlock(s, "a", 1, 1);
    // The null goes in front of the recorder, so a loop that stopped at it would not reach the
    // real component.
    block->TileParts.insert(block->TileParts.begin(), engine::Ref<game::TileParts>());
    s->Flippable = false;
    Place(s);
    s->UpdateSides(block);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "null TilePart in Cube (WorldObject)"));
    EXPECT_GT(parts->calls, 0);
}

TEST_F(TileMapTest, InstantiateFromTemplateTakesTheCellAndRefusesCellsOutsideTheGrid) {
    game::TileMap* s = Stack({6})[0];
    game::WorldObject* a = s->InstantiateFromTemplate("Cube", {0, 1, 2});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Owner().Name(), "Cube");
    EXPECT_EQ(a->Owner().Parent(), s->TilesParent.Get());
    EXPECT_EQ(a->Coord, Coord(0, 1, 2));
    EXPECT_EQ(a->Owner().Position(), s->Owner().Position() + s->LocalPosition({0, 1, 2}));
    EXPECT_EQ(s->TileMatrix.Get(1, 2), a);

    // An occupied cell is no reason to refuse: the matrix entry is replaced, while the earlier
    // block is neither destroyed nor moved.
    game::WorldObject* b = s->InstantiateFromTemplate(unbreakable, {0, 1, 2});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Instantiating over existing tile"));
    EXPECT_EQ(s->TileMatrix.Get(1, 2), b);
    EXPECT_TRUE(a->IsAlive()) << "the old object stays in the scene";

    const int children = s->TilesParent->ChildCount();
    // One step past each edge of a grid of five columns and six rows.
    for (Coord c : {Coord(0, 5, 0), Coord(0, -1, 0), Coord(0, 0, 6), Coord(0, 0, -1)}) {
        EXPECT_EQ(s->InstantiateFromTemplate(cube, c), nullptr) << c.ToString();
    }
    EXPECT_EQ(s->TilesParent->ChildCount(), children) << "nothing is made outside the grid";
    EXPECT_EQ(s->InstantiateFromTemplate("NoSuchBlock", {0, 2, 2}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No template named NoSuchBlock"));
}

TEST_F(TileMapTest, UnplacedCopySwitchesItselfOffAndFindsItsTiles) {
    engine::Object* root = Make("Loose");
    // Made before the component is added, since the map is expected to know its tiles before the
    // first frame runs.
    Make("Tiles", root);
    auto* map = root->AddComponent<game::TileMap>();
    EXPECT_EQ(map->TilesParent.Get(), root->Find("Tiles"));
    Frames(1);
    EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(TileMapTest, FreeCoinsHandsCoinsBackToThePool) {
    engine::Object* poolObject = Make("Pool");
    auto* pool = poolObject->AddComponent<game::Pool>();
    auto coinPrefab = engine::MakePrefab("CoinCube", [](engine::Object* parent) {
        engine::Object* o = engine::Object::Create("CoinCube", parent);
        o->AddComponent<game::Coin>();
        return o;
    });
    // Registers the prefab without making idle copies, so the count of 1 below can only be the
    // coin handed back.
    pool->WarmUp("CoinCube", coinPrefab, 0);
    game::TileMap* s = MakeSection(5, 3);
    engine::Object* coinObject = coinPrefab->Build(s->TilesParent.Get());
    // The middle of column 1, row 1: cells are one unit wide and rows go downwards.
    coinObject->SetLocalPosition({1.5f, -1.5f, 0});
    Put(s, cube, 2, 1);
    s->Flippable = false;
    Place(s);
    ASSERT_NE(dynamic_cast<game::Coin*>(s->TileMatrix.Get(1, 1)), nullptr);
    s->FreeCoins();
    EXPECT_EQ(coinObject->Parent(), pool->PooledObjects.Get());
    EXPECT_EQ(pool->IdleCount("CoinCube"), 1);
    // The entry now points at a coin lying in the pool, so a lookup after this call still returns
    // it.
    EXPECT_NE(s->TileMatrix.Get(1, 1), nullptr) << "the matrix keeps its entries";
}

}  // namespace
