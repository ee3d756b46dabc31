/*
 * Checks a block that wakes when the character comes near, shakes for about a second and then
 * chases it cell by cell. Room places the character at a chosen offset for the waking and timing
 * tests; the others draw their own maps to fix the path or the obstacles. In each test the
 * character must be spawned before time runs, since the block's waking and direction depend on it.
 */
#include <gtest/gtest.h>

#include "BlocksFixture.h"
#include "world/Direction.h"

using engine::Vector3;
using game::Coord;
using game::SquashFollowCube;

namespace {

class SquashFollowTest : public blockstest::BlocksTest {
protected:
    // A 9 x 9 room with the block in the middle and the character dx, dy cells from it on a stone.
    SquashFollowCube* Room(int dx, int dy, game::Digger** character = nullptr) {
        std::vector<std::string> rows(10, std::string(9, '.'));
        rows[4][4] = 'Q';
        rows[9] = std::string(9, 'X');
        // The stone goes under the character, at row 7, column 6 for an offset of 2, 2. Directly
        // above the block no stone is needed, and writing one would overwrite the Q.
        if (!(dx == 0 && dy == -1)) rows[4 + dy + 1][4 + dx] = 'X';
        game::TileMap* s = Build(rows);
        game::Digger* d = Spawn({s->Index, 4 + dx, 4 + dy});
        if (character) *character = d;
        return At<SquashFollowCube>({s->Index, 4, 4});
    }
};

TEST_F(SquashFollowTest, TheCharacterWithinTwoCellsWakesTheBlockButNotStandingOnIt) {
    struct Case {
        int dx, dy;
        bool wakes;
    };
    // Both offsets must be at most two cells, so the diagonal 2, 2 wakes it and 3, 0 does not. At
    // 0, -2 the stone lies between them and the block still wakes.
    const Case cases[] = {
        {2, 2, true},  {-2, -2, true}, {0, 2, true},   {0, -2, true},  {1, 0, true},
        {3, 0, false}, {0, 3, false},  {-3, 1, false}, {0, -1, false},
    };
    for (const Case& c : cases) {
        SquashFollowCube* block = Room(c.dx, c.dy);
        Frames(2);
        EXPECT_EQ(block->Awake(), c.wakes) << c.dx << ", " << c.dy;
    }
}

TEST_F(SquashFollowTest, ItMovesASecondAfterWakingAndTakesDownOnTheDiagonalTie) {
    SquashFollowCube* block = Room(1, 1);
    const Coord start = block->Coord;
    Frames(2);
    ASSERT_TRUE(block->Awake());
    Seconds(0.9f);
    EXPECT_EQ(block->Coord, start) << "still shaking";
    Seconds(0.2f);
    EXPECT_EQ(block->Coord, start + Coord(0, 1)) << "right and down point equally near: down wins";
}

TEST_F(SquashFollowTest, ItKeepsItsSpeedAlongOneDirectionUpToFiveUnitsASecond) {
    game::TileMap* s = Build({"Q........", "XXXXXXXXX"});
    game::Digger* d = Spawn({s->Index, 2, 0});  // wakes it, then runs off to the far end
    auto* block = At<SquashFollowCube>({s->Index, 0, 0});
    Frames(2);
    ASSERT_TRUE(block->Awake());
    // The character is moved by hand, so its position, its grid cell and its Coord are all set and
    // agree with each other.
    d->Owner().SetPosition(world->GetPositionFromCoord({s->Index, 8, 0}));
    world->Move(d, {s->Index, 8, 0});
    d->Coord = {s->Index, 8, 0};
    Seconds(1.1f);
    EXPECT_GT(block->Velocity().Magnitude(), 1.5f) << "it kept its speed from the first cell";
    Seconds(1);
    EXPECT_NEAR(block->Velocity().Magnitude(), 5.0f, 1e-3f);
    EXPECT_GT(block->Coord.x, 4);
}

TEST_F(SquashFollowTest, ItLungesBeforeItFirstPushesOrStrikesAndActsAtOnceAfterwards) {
    struct Case {
        const char* row;
        bool pushed;
    };
    // The rows differ only in the cell behind the character: an X leaves it nowhere to go, a free
    // cell lets it be pushed.
    for (const Case& c : {Case{"XQ.XX", false}, Case{"XQ..X", true}}) {
        game::TileMap* s = Build({c.row, "XXXXX"});
        auto* block = At<SquashFollowCube>({s->Index, 1, 0});
        game::Digger* d = Spawn({s->Index, 2, 0});
        Seconds(1.0f);
        // A few frames past the one-second shake, the block has shifted out of its cell's position
        // by at most 0.2 but has not yet struck or pushed.
        Frames(4);
        EXPECT_EQ(block->Coord, Coord(s->Index, 1, 0)) << c.row << ": only a lunge";
        EXPECT_FALSE(d->Broken());
        EXPECT_EQ(d->Coord, Coord(s->Index, 2, 0));
        const float lunge = block->Owner().Position().x - world->GetPositionFromCoord(block->Coord).x;
        EXPECT_GT(lunge, 0.02f) << c.row;
        EXPECT_LE(lunge, 0.2f) << c.row;
        Seconds(0.2f);
        if (c.pushed) {
            EXPECT_EQ(d->Coord, Coord(s->Index, 3, 0)) << "pushed on";
            EXPECT_TRUE(game::Direction::Same(d->LookDirection(), Vector3::Right()));
            EXPECT_EQ(block->Coord, Coord(s->Index, 2, 0));
        } else {
            EXPECT_TRUE(d->Broken()) << "squashed against the wall";
            EXPECT_EQ(block->Coord, Coord(s->Index, 2, 0));
            EXPECT_FALSE(block->Awake()) << "it sleeps after striking the character";
        }
    }
}

TEST_F(SquashFollowTest, ACellOffTheGridCountsAsTakenAndAZeroTargetAsNoDirection) {
    // Down is stuck against a block, left and right point equally far: left, off the grid, is taken.
    game::TileMap* s = Build({"Q..", "o..", "...", "XXX"});
    auto* block = At<SquashFollowCube>({s->Index, 0, 0});
    Spawn({s->Index, 0, 2});
    Seconds(1.3f);
    EXPECT_EQ(block->Coord, Coord(s->Index, 1, 0));
    EXPECT_EQ(At({s->Index, 1, 0}), block);

    game::TileMap* room = Build({".....", "..Q..", ".....", "XXXXX"});
    auto* other = At<SquashFollowCube>({room->Index, 2, 1});
    game::Digger* d = Spawn({room->Index, 2, 2});
    // With its walker off, the character stays where it is put, right on the block, so the offset
    // to the target is zero and no direction follows from it.
    d->Walker->SetEnabled(false);
    d->Owner().SetPosition(other->Owner().Position());
    Vector3 direction;
    EXPECT_FALSE(other->ShouldBeMoving(direction));
    EXPECT_EQ(other->Coord, Coord(room->Index, 2, 1));
}

}  // namespace
