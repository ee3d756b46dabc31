/*
 * Steps smash, falling-spike and push blocks through small maps drawn as rows of letters and
 * checks where they end up. A test builds a map, fetches its block by cell, sets it off by a hit
 * or by waiting, lets simulated time run with Seconds or Frames, then compares cells and broken
 * states. A Coord is section index, column, row, with rows counted downwards. The fixture's
 * creditedBreaks and missions lists show to whom a break was attributed, and they fill up while
 * time runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BlocksFixture.h"
#include "game/SaveGame.h"
#include "world/Direction.h"

using engine::Vector3;
using game::Coord;

namespace {

class MovingBlocksTest : public blockstest::BlocksTest {};

TEST_F(MovingBlocksTest, ASmashBlockRestsTwoAndAHalfSecondsAndShuttlesBetweenItsObstacles) {
    game::TileMap* s = Build({"X.S..X"});
    auto* smash = At<game::SmashCube>({s->Index, 2, 0});
    smash->StartDirection = Vector3::Right();
    // StartDirection is changed after Build has returned, so Initialize is called by hand to make
    // the block take up the new direction.
    smash->Initialize();
    Seconds(2.4f);
    EXPECT_EQ(smash->Coord, Coord(s->Index, 2, 0)) << "still resting";
    // Now 2.9 s in: the 2.5 s rest is over and 0.4 s was enough for the two free cells, from
    // column 2 to column 4 beside the X in column 5.
    Seconds(0.5f);
    EXPECT_EQ(smash->Coord, Coord(s->Index, 4, 0));
    EXPECT_FALSE(smash->Projectile->Moving());
    EXPECT_NEAR(smash->Owner().Position().x, world->GetPositionFromCoord(smash->Coord).x, 1e-4f);
    EXPECT_EQ(At({s->Index, 5, 0})->Owner().Name(), "UnbreakableCube");
    // It arrived between 2.5 s and 2.9 s, so its second rest ends between 5.0 s and 5.4 s. The
    // check at 4.9 s falls before that window and the one at 5.6 s after it.
    Seconds(2.0f);
    EXPECT_EQ(smash->Coord, Coord(s->Index, 4, 0)) << "rests again at the far end";
    Seconds(0.7f);
    EXPECT_EQ(smash->Coord, Coord(s->Index, 1, 0)) << "and shoots back";
    EXPECT_EQ(At({s->Index, 4, 0}), nullptr) << "the grid follows it";
    EXPECT_EQ(At({s->Index, 1, 0}), smash);
}

TEST_F(MovingBlocksTest, ASmashBlockStartsDownOrMirroredWithItsSection) {
    game::TileMap* plain = Build({"S"});
    Frames(1);
    EXPECT_TRUE(game::Direction::Same(At<game::SmashCube>({plain->Index, 0, 0})->CurrentDirection(),
                                      Vector3::Down()));
    // Lay and Start take the place of Build here, so that the direction and the flip are both set
    // before the section starts. The flip turns the configured Right into Left.
    game::TileMap* mirrored = Lay({"S"});
    auto* smash = At<game::SmashCube>({mirrored->Index, 0, 0});
    smash->StartDirection = Vector3::Right();
    mirrored->Flipped = true;
    Start(mirrored);
    EXPECT_TRUE(game::Direction::Same(smash->CurrentDirection(), Vector3::Left()));
}

TEST_F(MovingBlocksTest, ASmashBlockKillsTheCharacterAndTurnsRoundOnOneThatSurvives) {
    for (bool invulnerable : {false, true}) {
        game::TileMap* s = Build({"#S#", "#.#", "#.#", "#o#"});
        game::Digger* d = Spawn({s->Index, 1, 2});
        d->Invulnerability = invulnerable;
        auto* smash = At<game::SmashCube>({s->Index, 1, 0});
        // The 2.5 s rest plus one short shot. The character in row 2 stops the block in row 1
        // whether it dies or not; only a survivor reverses the direction to Up.
        Seconds(2.8f);
        EXPECT_EQ(smash->Coord, Coord(s->Index, 1, 1)) << invulnerable;
        EXPECT_EQ(d->Broken(), !invulnerable);
        EXPECT_EQ(game::Direction::Same(smash->CurrentDirection(), Vector3::Up()), invulnerable)
            << "a survivor is an obstacle like any other";
        if (!invulnerable) {
            Seconds(2.8f);
            EXPECT_EQ(smash->Coord, Coord(s->Index, 1, 2)) << "the next shot goes on through the freed cell";
        }
    }
}

TEST_F(MovingBlocksTest, AFallingSpikeWatchesItsColumn) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        bool fallsAtOnce;
    };
    // Rows repeats each string the given number of times: the first map has the spike in row 0,
    // three open rows and a floor in row 4. A shallow empty column holds the spike back, a very
    // deep one releases it, and an enemy counts only when no block hides it.
    const Case cases[] = {
        {"a floor with nothing on it", Rows({{1, "#F#"}, {3, "#.#"}, {1, "#o#"}}), false},
        {"an empty column 24 cells deep", Rows({{1, "#F#"}, {24, "#.#"}, {1, "#o#"}}), true},
        {"an enemy in view", Rows({{1, "#F#"}, {3, "#.#"}, {1, "#e#"}, {1, "#o#"}}), true},
        {"an enemy behind a block", Rows({{1, "#F#"}, {1, "#o#"}, {1, "#e#"}, {1, "#o#"}}), false},
    };
    for (const Case& c : cases) {
        game::TileMap* s = Build(c.rows);
        auto* falling = At<game::FallingSpikeCube>({s->Index, 1, 0});
        Frames(2);
        EXPECT_EQ(falling->Falling(), c.fallsAtOnce) << c.what;
    }
}

TEST_F(MovingBlocksTest, AFallingSpikeDropsOnTheCharacterThatStepsIntoItsColumn) {
    game::TileMap* s = Build({"#F..#", "#...#", "#...#", "#ooo#"});
    auto* falling = At<game::FallingSpikeCube>({s->Index, 1, 0});
    game::Digger* d = Spawn({s->Index, 2, 2});
    // The character waits in column 2, next to the spike's column 1, so a full second passes
    // without a fall.
    Seconds(1);
    EXPECT_FALSE(falling->Falling());
    d->MoveLeft();
    // Falling turns true when the trembling starts, before the block leaves its cell, so the state
    // and the Coord have to be checked separately.
    Seconds(0.4f);
    ASSERT_TRUE(falling->Falling());
    EXPECT_EQ(falling->Coord, Coord(s->Index, 1, 0)) << "it trembles for 0.6 s first";
    Seconds(0.8f);
    EXPECT_TRUE(d->Broken());
    EXPECT_EQ(falling->Coord, Coord(s->Index, 1, 1)) << "it rests above the victim's cell";
    EXPECT_FALSE(falling->Broken());
}

TEST_F(MovingBlocksTest, AFallingSpikeShattersOnABlockAndOnACharacterThatSurvives) {
    struct Case {
        const char* what;
        bool character;
        bool armour;
    };
    for (const Case& c : {Case{"a plain block", false, false}, Case{"invulnerable", true, false},
                          Case{"armour", true, true}}) {
        game::TileMap* s = Build({"#F#", "#.#", "#.#", "#o#"});
        auto* falling = At<game::FallingSpikeCube>({s->Index, 1, 0});
        falling->MaxRange = 3;  // drops onto the bare floor too
        game::Digger* d = nullptr;
        if (c.character) {
            d = Spawn({s->Index, 1, 2});
            // Exactly one protection is on in each character case, so invulnerability and armour
            // are each shown to be enough alone.
            d->Invulnerability = !c.armour;
            d->Armor = c.armour;
        }
        Seconds(1.5f);
        EXPECT_TRUE(falling->Broken()) << c.what;
        if (d) {
            EXPECT_FALSE(d->Broken()) << c.what;
            EXPECT_EQ(At({s->Index, 1, 2}), d) << c.what << ": the survivor keeps its cell";
        } else {
            // The spike breaks itself on the floor block and leaves that block whole.
            EXPECT_FALSE(At({s->Index, 1, 3})->Broken());
        }
    }
}

TEST_F(MovingBlocksTest, APushBlockStruckIntoAWallBreaksAndItsCoinsGoToTheHitter) {
    game::TileMap* s = Build({"#.pX#", "#ooo#"});
    game::Digger* d = Spawn({s->Index, 1, 0});
    auto* push = At<game::PushCube>({s->Index, 2, 0});
    push->Coins = 3;
    // No time passes between the hit and the checks: with the X in the next column, the break and
    // the handing over of the coins happen within OnHit itself.
    push->OnHit(Vector3::Right(), d, nullptr);
    EXPECT_TRUE(push->Broken());
    EXPECT_EQ(d->Coins, 3);
    EXPECT_EQ(creditedBreaks, (std::vector<game::WorldObject*>{push}));
}

TEST_F(MovingBlocksTest, APushBlockStruckIntoACoinCollectsItForThePusherAndSlidesOn) {
    game::TileMap* s = Build({"#.p$..X#", "#oooooo#"});
    game::Digger* d = Spawn({s->Index, 1, 0});
    At({s->Index, 3, 0})->Coins = 2;
    auto* push = At<game::PushCube>({s->Index, 2, 0});
    // The push comes from the character walking into the block, not from a direct OnHit. The block
    // then crosses the coin in column 3 and stops in column 5, before the X in column 6.
    d->MoveRight();
    Seconds(2);
    EXPECT_FALSE(push->Broken());
    EXPECT_EQ(push->Coord, Coord(s->Index, 5, 0)) << "it slides until something holds it";
    EXPECT_EQ(d->Coins, 2) << "the coin went to the pusher";
    EXPECT_EQ(push->Pusher(), d);
}

TEST_F(MovingBlocksTest, APushBlockStruckFromAboveOrBelowBreaks) {
    for (Vector3 dir : {Vector3::Down(), Vector3::Up()}) {
        game::TileMap* s = Build({"#...#", "#.p.#", "#ooo#"});
        auto* push = At<game::PushCube>({s->Index, 2, 1});
        // The cell above is open and the one below is filled, yet both strikes break the block, so
        // the vertical direction decides and not the obstacle.
        push->OnHit(dir, nullptr, nullptr);
        EXPECT_TRUE(push->Broken());
    }
}

TEST_F(MovingBlocksTest, APushBlockFallingOntoAnEnemyStrikesItDownInThePushersName) {
    game::TileMap* s = Build({"#.p..#", "#oo.o#", "#oo.o#", "#ooeo#", "#oooo#"});
    game::Digger* d = Spawn({s->Index, 1, 0});
    auto* push = At<game::PushCube>({s->Index, 2, 0});
    game::WorldObject* foe = At({s->Index, 3, 3});
    // The block slides from column 2 to column 3, where the floor is open, drops through rows 1
    // and 2 and strikes the enemy in row 3. The pusher must be remembered through the fall for the
    // credit to reach it.
    push->OnHit(Vector3::Right(), d, nullptr);
    Seconds(2);
    EXPECT_TRUE(foe->Broken());
    EXPECT_EQ(creditedBreaks, (std::vector<game::WorldObject*>{foe})) << "credited to the character";
    EXPECT_EQ(push->Coord, Coord(s->Index, 3, 3)) << "it fell on into the foe's cell";
}

TEST_F(MovingBlocksTest, AnEnemyRunOverByAPushedBlockCountsForTheCharacterWhoPushedIt) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        // Only the column and row are used; the section index is replaced by that of the map built
        // in the loop.
        Coord foe;
        bool byCharacter;
        int runOvers;
    };
    // The first and last cases share one map and differ only in the hitter. The enemy breaks in
    // both, but without a character behind the push neither mission is reported.
    const Case cases[] = {
        {"slid into", {"#.pe..#", "#ooooo#"}, {0, 3, 0}, true, 1},
        {"fallen onto", {"#.p..#", "#oo.o#", "#oo.o#", "#ooeo#", "#oooo#"}, {0, 3, 3}, true, 1},
        {"pushed by no one", {"#.pe..#", "#ooooo#"}, {0, 3, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and outlives an iteration, so reports from the previous
        // case would be counted again.
        missions.clear();
        game::TileMap* s = Build(c.rows);
        game::Digger* d = Spawn({s->Index, 1, 0});
        auto* push = At<game::PushCube>({s->Index, 2, 0});
        game::WorldObject* foe = At({s->Index, c.foe.x, c.foe.y});
        push->OnHit(Vector3::Right(), c.byCharacter ? d : nullptr, nullptr);
        Seconds(2);
        EXPECT_TRUE(foe->Broken());
        EXPECT_EQ(std::count(missions.begin(), missions.end(), game::MissionType::RunOverEnemy), c.runOvers);
        EXPECT_EQ(std::count(missions.begin(), missions.end(), game::MissionType::KillEnemy), c.runOvers);
    }
}

TEST_F(MovingBlocksTest, APushBlockBreaksAtARevivalAndDropsCoinsWithoutAPusher) {
    game::TileMap* s = Build({"#p.#", "#oo#"});
    auto* push = At<game::PushCube>({s->Index, 1, 0});
    // With no pusher to receive them, the five coins must not pile up on the block either.
    push->IncrementCoins(nullptr, 5);
    EXPECT_EQ(push->Coins, 0);
    push->Disarm();
    EXPECT_TRUE(push->Broken());
}

}  // namespace
