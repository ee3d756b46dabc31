/*
 * Checks how a block's stored coordinate, its cell in the section's grid and its parent object
 * change when it is hit, removed or moved. The tests put blocks into small sections by column and
 * row and place those sections before acting, because placing numbers the sections and fills their
 * grids. A coordinate reads section, column, row.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"

using engine::LogLevel;
using game::Coord;

namespace {

class WorldObjectTest : public worldtest::WorldTest {};

TEST_F(WorldObjectTest, BaseHitBreaksTheObjectAndPassesItsCoinsToTheHitter) {
    game::TileMap* s = MakeSection(5, 4);
    game::WorldObject* block = Put(s, cube, 1, 1);
    game::WorldObject* stone = Put(s, unbreakable, 2, 1);
    game::WorldObject* hitter = Put(s, cube, 1, 0);
    block->Coins = 5;
    stone->Coins = 5;
    // Mirroring would carry column 1 of 5 to column 3, so it is ruled out before placing to keep
    // the cells looked up below fixed.
    s->Flippable = false;
    Place(s);

    block->OnHit(engine::Vector3::Down(), hitter, nullptr);
    EXPECT_TRUE(block->Broken());
    EXPECT_EQ(s->TileMatrix.Get(1, 1), nullptr) << "a broken object leaves the grid";
    EXPECT_EQ(hitter->Coins, 5);
    EXPECT_EQ(block->Coins, 5) << "the coins are passed on, not cleared";

    stone->OnHit(engine::Vector3::Down(), hitter, nullptr);
    EXPECT_FALSE(stone->Broken());
    EXPECT_FALSE(stone->BreakableBy(hitter));
    EXPECT_EQ(s->TileMatrix.Get(2, 1), stone);
    EXPECT_EQ(hitter->Coins, 5);
}

TEST_F(WorldObjectTest, RemoveCoordLeavesAnotherObjectsCellAlone) {
    game::TileMap* s = MakeSection(5, 4);
    game::WorldObject* a = Put(s, cube, 1, 1);
    game::WorldObject* b = Put(s, cube, 2, 1);
    s->Flippable = false;
    Place(s);
    a->Coord = b->Coord;  // a believes it stands in b's cell
    // Removal goes by identity: the cell holds b, not the caller, so it is left as it is and a
    // warning is logged.
    a->RemoveCoord();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Trying to remove WorldObject not in the matrix"));
    EXPECT_EQ(s->TileMatrix.Get(2, 1), b);
}

TEST_F(WorldObjectTest, MoveCoordReparentsIntoAnotherLiveSectionButNotIntoALoadingSection) {
    auto made = std::vector<game::TileMap*>{MakeSection(5, 4), MakeSection(5, 4), MakeSection(5, 4)};
    game::WorldObject* mover = Put(made[0], cube, 1, 3);
    made[2]->IsLoadingSection = true;
    for (auto* s : made) {
        s->Flippable = false;
        // Placing in this order numbers the sections 0, 1 and 2, which the first number of the
        // coordinates below refers to.
        Place(s);
    }
    engine::Object* tiles = mover->Owner().Parent();

    mover->MoveCoord({0, 2, 3});
    EXPECT_EQ(made[0]->TileMatrix.Get(1, 3), nullptr);
    EXPECT_EQ(made[0]->TileMatrix.Get(2, 3), mover);
    EXPECT_EQ(mover->Owner().Parent(), tiles) << "within the section nothing is re-parented";

    const engine::Vector3 before = mover->Owner().Position();
    mover->MoveCoord({1, 2, 0});
    EXPECT_EQ(made[1]->TileMatrix.Get(2, 0), mover);
    EXPECT_EQ(made[0]->TileMatrix.Get(2, 3), nullptr);
    EXPECT_EQ(mover->Owner().Parent(), &made[1]->Owner());
    EXPECT_EQ(mover->Owner().Position(), before) << "re-parenting keeps the world position";

    // The grid entry goes into the loading section while the parent stays section 1, so a block's
    // parent need not be the section its coordinate names.
    mover->MoveCoord({2, 2, 0});
    EXPECT_EQ(made[2]->TileMatrix.Get(2, 0), mover);
    EXPECT_EQ(mover->Owner().Parent(), &made[1]->Owner())
        << "objects are not re-parented into a loading section";
}

TEST_F(WorldObjectTest, MoveCoordIntoASectionThatIsNotLive) {
    game::TileMap* s = MakeSection(5, 4);
    game::WorldObject* mover = Put(s, cube, 1, 1);
    s->Flippable = false;
    Place(s);
    // The old cell is cleared and the new coordinate stored although section 9 is not live, so the
    // block ends up in no grid.
    mover->MoveCoord({9, 1, 1});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Trying to move to invalid coord (9, 1, 1)"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Trying to move to a Section that doesn't exist"));
    EXPECT_EQ(mover->Coord, Coord(9, 1, 1));
    EXPECT_EQ(s->TileMatrix.Get(1, 1), nullptr) << "it has left its old cell";
}

}  // namespace
