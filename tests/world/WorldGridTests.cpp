/*
 * Checks how the world translates between cells and positions and how it keeps the cell matrix in
 * step when objects move. Sections are stacked downwards and centred on x = 0, and a cell is named
 * by section number, column and row. Rows may run past the end of a section, which the lookups
 * resolve in different ways. The number belongs to the section and not to its place in the list,
 * so it stays valid after sections above it are removed.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"

using engine::LogLevel;
using game::Coord;

namespace {

class WorldGridTest : public worldtest::WorldTest {};

TEST_F(WorldGridTest, LookupsOutsideTheStackGiveNone) {
    auto s = Stack({12, 12});
    game::WorldObject* block = s[1]->InstantiateFromTemplate(cube, {1, 2, 3});
    EXPECT_EQ(world->GetTile({1, 2, 3}), block);
    EXPECT_EQ(world->GetTile({0, 2, 15}), block) << "rows continue into the next section";
    EXPECT_EQ(world->GetTile(Coord::None), nullptr);
    EXPECT_EQ(world->GetTile({-1, 2, 3}), nullptr);
    EXPECT_EQ(world->GetTile({7, 2, 3}), nullptr);
    // The section and its block still exist, but lookups go through the world's list, so taking
    // the section out of it is enough to hide the block.
    world->Sections.erase(world->Sections.begin() + 1);  // culled
    EXPECT_EQ(world->GetTile({1, 2, 3}), nullptr);
    EXPECT_EQ(world->GetSection(-1), nullptr);
}

TEST_F(WorldGridTest, ValidCoordsHaveNoLowerEdgeButNormalizingFindsTheEndOfTheStack) {
    auto s = Stack({12, 12, 12});
    EXPECT_TRUE(world->IsCoordValid({0, 0, 250}));
    EXPECT_FALSE(world->IsCoordValid({0, 5, 0}));
    EXPECT_FALSE(world->IsCoordValid({0, 0, -1}));
    // Row 30 passes two sections of 12 rows and becomes row 6 of the third. Row 250 lies beyond
    // all 36 rows and gives None, although IsCoordValid accepts it, so validity does not promise
    // that a cell exists.
    EXPECT_EQ(world->NormalizeCoord({0, 0, 30}), Coord(2, 0, 6));
    EXPECT_EQ(world->NormalizeCoord({0, 0, 250}), Coord::None);
    EXPECT_EQ(world->NormalizeCoord({-1, 2, 3}), Coord(-1, 2, 3)) << "offsets stay as they are";
    EXPECT_EQ(world->NormalizeCoord({9, 2, 3}), Coord(9, 2, 3));
}

TEST_F(WorldGridTest, PositionLookupSearchesTheActiveSectionsByNumber) {
    auto s = Stack(std::vector<int>(12, 10));
    ASSERT_EQ(s[8]->Owner().Position().y, -80);
    world->SetActiveSectionRange(8, 11);
    // Section 9 starts at y = -90, so 5.5 further down is row 5. Five columns start at x = -2.5,
    // which puts 0.5 exactly on the left edge of column 3.
    const engine::Vector3 p{0.5f, -95.5f, 0};
    EXPECT_EQ(world->GetCoordFromPosition(p), Coord(9, 3, 5));

    // Sections 0 to 7 culled: still found by their numbers.
    world->Sections.erase(world->Sections.begin(), world->Sections.begin() + 8);
    EXPECT_EQ(world->GetCoordFromPosition(p), Coord(9, 3, 5));
    EXPECT_EQ(world->GetCoordFromPosition({0.5f, -80.2f, 0}), Coord(8, 3, 0));
    EXPECT_EQ(world->GetCoordFromPosition({0.5f, -119.5f, 0}), Coord(11, 3, 9));
    EXPECT_EQ(world->GetCoordFromPosition({0.5f, -130.5f, 0}), Coord(11, 3, 20))
        << "below the last: its grid continues";

    world->SetActiveSectionRange(7, 11);
    EXPECT_EQ(world->GetCoordFromPosition(p), Coord::None) << "an end of the range is not live";
    world->SetActiveSectionRange(9, 9);
    // The position lies 39.5 rows above section 9, and truncation gives -39 where rounding down
    // would give -40. With one active section the result may thus lie outside its rows.
    EXPECT_EQ(world->GetCoordFromPosition({0.5f, -50.5f, 0}), Coord(9, 3, -39))
        << "a single section is the answer, its rows truncated toward zero";
}

TEST_F(WorldGridTest, PositionOfACellContinuesTheGridAndWarnsForNoSection) {
    auto s = Stack({10, 10}, 7);
    EXPECT_EQ(world->GetPositionFromCoord({1, 0, 0}), engine::Vector3(-3.0f, -10.5f, 0));
    // Seven columns start at x = -3.5, so the centre of column 6 is at 3. Row 12 goes past the ten
    // rows of section 0 and is still measured from its top.
    EXPECT_EQ(world->GetPositionFromCoord({0, 6, 12}), engine::Vector3(3.0f, -12.5f, 0));
    EXPECT_EQ(world->GetPositionFromCoord({4, 0, 0}), engine::Vector3::Zero());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "GetPositionFromCoord called with invalid coord (4, 0, 0)"));
}

TEST_F(WorldGridTest, MoveIntoAnUnbreakableBlockLeavesTheMoverInNoCell) {
    auto s = Stack({6});
    game::WorldObject* mover = s[0]->InstantiateFromTemplate(cube, {0, 1, 1});
    game::WorldObject* stone = s[0]->InstantiateFromTemplate(unbreakable, {0, 2, 1});
    log.Clear();
    world->Move(mover, {0, 2, 1});
    EXPECT_EQ(s[0]->TileMatrix.Get(2, 1), stone);
    // The mover gives up its old cell before the target turns it away. The stone stays, and no log
    // entry tells the caller that the mover is now in no cell.
    EXPECT_EQ(s[0]->TileMatrix.Get(1, 1), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(WorldGridTest, MoveIntoAnOccupiedCellReplacesAndSwitchesOffTheOccupant) {
    auto s = Stack({6});
    game::WorldObject* mover = s[0]->InstantiateFromTemplate(cube, {0, 1, 1});
    game::WorldObject* coinObject = s[0]->InstantiateFromTemplate(coin, {0, 1, 2});
    world->Move(mover, {0, 1, 2});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Replacing CoinCube (WorldObject) with Cube (WorldObject)"));
    // The coin is switched off but not destroyed, so its pointer can still be read here.
    EXPECT_FALSE(coinObject->Owner().ActiveSelf());
    EXPECT_EQ(s[0]->TileMatrix.Get(1, 2), mover);
}

TEST_F(WorldGridTest, MoveBelowTheLastRowIsRefusedInsteadOfWritingOutOfRange) {
    auto s = Stack({6});
    game::WorldObject* mover = s[0]->InstantiateFromTemplate(cube, {0, 1, 1});
    // Rows run from 0 to 5, so Move needs a check of its own against the matrix. As in the blocked
    // move, the old cell is already free when the target is refused.
    world->Move(mover, {0, 1, 6});  // valid by IsCoordValid, but not a cell of the matrix
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Trying to move to invalid coord (0, 1, 6)"));
    EXPECT_EQ(s[0]->TileMatrix.Get(1, 1), nullptr);
    world->Move(mover, {0, 7, 1});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Trying to move to invalid coord (0, 7, 1)"));
}

TEST_F(WorldGridTest, BorderAndFloorIdsComeFromTheTemplates) {
    world->FloorTemplates = {cube, unbreakable};
    EXPECT_EQ(world->BorderIds(), std::vector<std::string>{"SideWall-id"});
    EXPECT_EQ(world->FloorIds(), (std::vector<std::string>{"Cube-id", "UnbreakableCube-id"}));
    // The ids were collected by the first call above, so emptying the templates afterwards no
    // longer changes them. Border templates have to be set before anything asks for the ids.
    world->BorderTemplates.clear();
    EXPECT_EQ(world->BorderIds().size(), 1u) << "kept for the life of the world";
}

}  // namespace
