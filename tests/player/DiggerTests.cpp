/*
 * Checks the character's steps, strikes, falls, coins, protections, death and starting place on
 * small maps drawn as rows of text. Rows run from top to bottom, so a cell is {section index, x,
 * y} with y growing downwards. A test builds a section, puts the character in a cell, presses
 * through the input component or calls the move methods directly, lets time pass, and then reads
 * the grid, the objects, the log and the recorded noises and missions. On the ground a strike
 * lands after a delay, so many checks sit just before or just after that moment. Tests with
 * several sections address cells through the section's own index.
 */
#include <gtest/gtest.h>

#include <limits>

#include "DiggerFixture.h"
#include "engine/anim/Animator.h"
#include "engine/input/InputSystem.h"
#include "game/SaveGame.h"
#include "objects/Chicken.h"
#include "objects/DragonFireball.h"
#include "objects/FinalDragonHitBox.h"
#include "objects/PushCube.h"
#include "player/GameInput.h"
#include "world/Coin.h"

using engine::LogLevel;
using engine::Vector3;
using game::Coord;
using game::Digger;
using game::MissionType;

namespace {

// In the maps '#' is a wall, 'o' a block that can be dug, 'X' one that cannot, 'e' an enemy, '^' a
// spike, '$' something that pays a coin, and '.' an empty cell. Tests that need other kinds add
// letters to the legend before building a map with them.
class DiggerTest : public playertest::DiggerWorldTest {
protected:
    DiggerTest() {
        engine::InputSystem::Install(engine);
        input = Make("Input")->AddComponent<game::GameInput>();
    }

    // The character in a cell of a section, settled on its ground.
    Digger* Ready(game::TileMap* s, int x, int y) {
        Digger* d = Spawn({s->Index, x, y});
        Frames(2);
        return d;
    }
    bool InState(Digger* d, const char* state) const { return d->Animator->IsInState(state); }
    // Gives null for an empty cell. Breaking an object takes it out of the grid, so tests fetch
    // their pointer before the strike and then ask the object itself whether it broke.
    game::WorldObject* Cell(game::TileMap* s, int x, int y) const { return At({s->Index, x, y}); }
    // The character's hits cannot kill it during its first half second.
    void PastTheGrace() {
        // Compares the clock itself with the protection time, not the time since the spawn, so it
        // suits a character created near the start of a test.
        while (engine::Time::FixedTime() < Digger::SaveInvulnerabilityTime + 0.05f)
            Frames(1);
    }
    // Runs frames until the character is falling in that row; false when it never does.
    bool FallInto(Digger* d, int row) {
        for (int i = 0; i < 120; ++i) {
            // The state is read before a frame is run, so the character is still in the air in
            // that row when this returns true, and a press made right afterwards counts as one
            // made while falling.
            if (d->Coord.y == row && !d->Walker->IsGrounded) return true;
            Frames(1);
        }
        return false;
    }

    game::GameInput* input = nullptr;
};

TEST_F(DiggerTest, ASidePressIntoAnEmptyCellMovesOneCellAndSettlesInItsCentre) {
    game::TileMap* s = Build({"#....#", "#oooo#"});
    Digger* d = Ready(s, 1, 0);
    input->MoveRight();
    Seconds(1);
    EXPECT_EQ(d->Coord, Coord(s->Index, 2, 0)) << "one cell, though the row goes on";
    EXPECT_EQ(Cell(s, 2, 0), d);
    EXPECT_EQ(Cell(s, 1, 0), nullptr);
    EXPECT_EQ(d->Owner().Position(), world->GetPositionFromCoord(d->Coord));
    EXPECT_EQ(d->Walker->Velocity, Vector3::Zero());
    EXPECT_EQ(d->LookDirection(), Vector3::Right());

    input->MoveLeft();
    Seconds(1);
    EXPECT_EQ(d->Coord, Coord(s->Index, 1, 0));
    EXPECT_EQ(d->Owner().LocalScale().x, -1) << "facing left";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "the animator knows every parameter the walker sets";
}

TEST_F(DiggerTest, ASideStrikeLandsAfterTheDelayAndTheNextPressMovesIn) {
    game::TileMap* s = Build({"#.o.#", "#ooo#"});
    Digger* d = Ready(s, 1, 0);
    game::WorldObject* block = Cell(s, 2, 0);
    // Taken before the strike, because the noise has to come from the place where the block stood.
    const Vector3 blockAt = block->Owner().Position();
    input->MoveRight();
    Frames(1);
    EXPECT_TRUE(d->Hitting());
    EXPECT_TRUE(InState(d, "jumpHit RIGHT"));
    // Brackets the strike delay: the block is whole a little over 0.15 s after the press and
    // broken a little over 0.25 s after it.
    Seconds(0.15f);
    EXPECT_FALSE(block->Broken());
    Seconds(0.1f);
    EXPECT_TRUE(block->Broken());
    EXPECT_FALSE(d->Hitting());
    EXPECT_EQ(noise, (std::vector<Vector3>{blockAt}));
    EXPECT_EQ(d->Coord, Coord(s->Index, 1, 0)) << "a strike does not move the character";
    EXPECT_TRUE(d->HitEffect->IsAlive()) << "the strike clip's event reached the character";

    // The first press cleared the cell without moving the character. The second finds the cell
    // empty and becomes a step.
    input->MoveRight();
    Seconds(1);
    EXPECT_EQ(d->Coord, Coord(s->Index, 2, 0));
}

TEST_F(DiggerTest, BumpingAnUnbreakableBlockMakesNoiseOncePerSound) {
    game::TileMap* s = Build({"#.X#", "#oo#"});
    Digger* d = Ready(s, 1, 0);
    d->MoveRight();
    Frames(2);
    EXPECT_EQ(noise.size(), 1u);
    EXPECT_TRUE(d->HitUnbreakableAudio->IsPlaying());
    EXPECT_TRUE(InState(d, "wallHit RIGHT"));
    EXPECT_EQ(d->Coord, Coord(s->Index, 1, 0));

    // The second bump comes a little over 0.15 s after the first and stays silent; the third comes
    // a little over 0.35 s after it and is heard. If the silent bump restarted the 0.3 s wait, the
    // third would still fall inside it.
    Seconds(0.15f);
    d->MoveRight();
    Frames(2);
    EXPECT_EQ(noise.size(), 1u) << "within 0.3 s of the sound's start";
    Seconds(0.2f);
    d->MoveRight();
    Frames(2);
    EXPECT_EQ(noise.size(), 2u);
}

// With no delay a single press can both clear a cell and step into it. The second map has nothing
// at (2,1) to stand on, and in the third the enemy at (2,0) would drop into the cleared cell, so
// in both the character stays in column 1.
TEST_F(DiggerTest, WithoutADelayAStrikeAlsoMovesOnlyOntoSolidGroundWithNothingWalkingAbove) {
    struct Case {
        std::vector<std::string> rows;
        int row;  // of the character and the block
        bool moves;
    };
    const Case cases[] = {
        {{"#.o.#", "#ooo#"}, 0, true},
        {{"#.o.#", "#o.o#", "#ooo#"}, 0, false},           // nothing solid under the cleared cell
        {{"#.e.#", "#.o.#", "#ooo#", "#ooo#"}, 1, false},  // an enemy stands on the block
    };
    for (const Case& c : cases) {
        game::TileMap* s = Build(c.rows);
        const int row = c.row;
        Digger* d = Ready(s, 1, row);
        // A zero delay makes the strike land inside the MoveRight call, which is why the block is
        // checked before a frame has passed.
        d->HitDelay = 0;
        d->MoveRight();
        EXPECT_TRUE(Cell(s, 2, row) == nullptr || Cell(s, 2, row)->Broken()) << "struck at once";
        Seconds(1);
        EXPECT_EQ(d->Coord.x, c.moves ? 2 : 1) << c.rows[0] << " " << c.rows[1];
    }
}

TEST_F(DiggerTest, ADownStrikeWaitsOnGroundLandsAtOnceInTheAirAndAMissHoldsTheStrike) {
    game::TileMap* ground = Build({"#.#", "#o#", "#o#"});
    Digger* standing = Ready(ground, 1, 0);
    standing->MoveDown();
    game::WorldObject* floor = Cell(ground, 1, 1);
    Seconds(0.15f);
    EXPECT_FALSE(floor->Broken());
    Seconds(0.1f);
    EXPECT_TRUE(floor->Broken());

    game::TileMap* air = Build({"#.#", "#o#", "#.#", "#e#", "#o#"});
    Digger* falling = Ready(air, 1, 0);
    // Removes the floor directly instead of through a strike, so the character starts to fall with
    // no strike of its own under way.
    Cell(air, 1, 1)->Breakable->Break(Vector3::Zero(), nullptr);
    ASSERT_TRUE(FallInto(falling, 2));
    game::WorldObject* foe = Cell(air, 1, 3);
    falling->MoveDown();
    EXPECT_TRUE(foe->Broken()) << "no wait in the air";
    // One kill in the air is credited twice, first as a kill and then for the way it was made.
    // Comparing the whole list also shows that digging the floor block earlier credited no
    // mission.
    EXPECT_EQ(missions, (std::vector<MissionType>{MissionType::KillEnemy, MissionType::KillWhileFalling}));

    game::TileMap* shaft = Build({"#.#", "#o#", "#.#", "#.#", "#.#", "#.#", "#o#"});
    Digger* missing = Ready(shaft, 1, 0);
    Cell(shaft, 1, 1)->Breakable->Break(Vector3::Zero(), nullptr);
    // In row 1 the cell below is empty, so the strike made there finds nothing to hit.
    ASSERT_TRUE(FallInto(missing, 1));
    missing->MoveDown();
    Seconds(0.25f);
    EXPECT_TRUE(missing->Hitting()) << "a strike at nothing keeps the flag 0.3 s";
    Seconds(0.1f);
    EXPECT_FALSE(missing->Hitting());
}

// The side strike starts at 0 s and the down press comes at 0.05 s. With a delay of 0.2 s the
// press has waited 0.15 s when the strike ends, so it is carried out. With a delay of 0.5 s it
// would have to wait 0.45 s, longer than the 0.3 s allowed, so it is dropped and the floor stays
// whole.
TEST_F(DiggerTest, AnUpOrDownPressDuringAStrikeWaitsAtMostThreeTenthsOfASecond) {
    struct Case {
        float hitDelay;
        bool upToo;  // an up press follows the down press
        bool belowBroken;
        bool aboveBroken;
    };
    const Case cases[] = {
        {0.2f, false, true, false},
        {0.2f, true, false, true},    // the later press replaces the earlier one
        {0.5f, false, false, false},  // the strike ends too late: the press is dropped
    };
    for (const Case& c : cases) {
        game::TileMap* s = Build({"#oX#", "#.o#", "#oo#", "#oo#"});
        Digger* d = Ready(s, 1, 1);
        d->HitDelay = c.hitDelay;
        game::WorldObject* below = Cell(s, 1, 2);
        game::WorldObject* above = Cell(s, 1, 0);
        d->MoveRight();
        Seconds(0.05f);
        d->MoveDown();
        EXPECT_TRUE(d->HasQueuedPress());
        if (c.upToo) {
            Seconds(0.05f);
            d->MoveUp();
        }
        // This is 0.2 s after the side press, or 0.25 s when an up press was added. A queued down
        // strike still has its own delay to run, so the floor must be whole here.
        Seconds(0.15f);
        EXPECT_FALSE(below->Broken()) << "nothing before the strike under way ends";
        Seconds(1);
        EXPECT_FALSE(d->HasQueuedPress());
        EXPECT_EQ(below->Broken(), c.belowBroken) << c.hitDelay << c.upToo;
        EXPECT_EQ(above->Broken(), c.aboveBroken) << c.hitDelay << c.upToo;
    }
}

TEST_F(DiggerTest, AStrikeRepairsEntriesThatShouldNotBeInTheGridAndGoesOn) {
    struct Case {
        const char* message;
        void (*spoil)(game::TileMap&, game::WorldObject&);
    };
    const Case cases[] = {
        {"Hitting inactive element Cube (WorldObject)",
         [](game::TileMap&, game::WorldObject& wo) { wo.Owner().SetActive(false); }},
        {"Hitting element in inconsistent coord Cube (WorldObject)",
         [](game::TileMap& s, game::WorldObject& wo) {
             // The object stays in the matrix at (1,1) but claims to be in row 3, so the two
             // records disagree.
             wo.Coord = {s.Index, 1, 3};
         }},
        {"Hitting broken element Cube (WorldObject)",
         [](game::TileMap& s, game::WorldObject& wo) {
             wo.Breakable->Break(Vector3::Zero(), nullptr);
             // Break has already taken the block out of the matrix, so it has to be put back to
             // create the bad entry.
             s.TileMatrix.Set(1, 1, &wo);  // broken, yet still in the matrix
         }},
    };
    for (const Case& c : cases) {
        game::TileMap* s = Build({"#.#", "#o#", "#o#", "#o#"});
        Digger* d = Ready(s, 1, 0);
        // Gives the strike one cell of extra reach. A sound floor block would stop it before a
        // second block, so breaking the next cell shows that the bad entry was not counted as a
        // hit.
        d->HitDistance = 1;
        game::WorldObject* spoilt = Cell(s, 1, 1);
        game::WorldObject* next = Cell(s, 1, 2);
        c.spoil(*s, *spoilt);
        // Drops whatever was logged while the map was set up and spoilt, so the count of one error
        // below belongs to the strike.
        log.Clear();
        d->MoveDown();
        Seconds(0.25f);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.message;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.message;
        // Checks that the spoilt object is gone, not that the cell is empty, since the character
        // may have dropped into it by now.
        EXPECT_NE(s->TileMatrix.Get(1, 1), spoilt) << "out of the matrix: " << c.message;
        EXPECT_TRUE(next->Broken()) << "the strike goes on to the next cell: " << c.message;
        EXPECT_FALSE(Cell(s, 1, 3)->Broken());
    }
}

TEST_F(DiggerTest, TheFireHammerStrikesThroughAFloorOnlyOntoAnEnemyOrASpike) {
    struct Case {
        char behind;
        bool secondBroken;
    };
    for (const Case& c : {Case{'e', true}, Case{'^', true}, Case{'o', false}}) {
        // The std::string is needed: adding a char to a bare literal would move a pointer instead
        // of joining text.
        game::TileMap* s = Build({"#.#", "#o#", std::string("#") + c.behind + "#", "#o#"});
        Digger* d = Ready(s, 1, 0);
        d->HitDistance = 1;
        game::WorldObject* floor = Cell(s, 1, 1);
        game::WorldObject* second = Cell(s, 1, 2);
        d->MoveDown();
        Seconds(0.25f);
        EXPECT_TRUE(floor->Broken()) << c.behind;
        EXPECT_EQ(second->Broken(), c.secondBroken) << c.behind;
    }

    // Sideways, an empty cell and then a block: the block is struck, the character stays.
    game::TileMap* s = Build({"#..o#", "#ooo#"});
    Digger* d = Ready(s, 1, 0);
    d->HitDistance = 1;
    game::WorldObject* far = Cell(s, 3, 0);
    // With the default reach, a press towards an empty cell is a step. Here the block at (3,0)
    // lies within the longer reach and turns the same press into a strike.
    d->MoveRight();
    Seconds(0.5f);
    EXPECT_TRUE(far->Broken());
    EXPECT_EQ(d->Coord, Coord(s->Index, 1, 0));
    EXPECT_TRUE(d->HitDistanceParticles->IsAlive()) << "the blast played on the first cell";
}

// The character asks what it strikes, whatever its kind: a push block stops a reaching strike, the
// boss's fireball is batted back in place of the strike.
TEST_F(DiggerTest, WhatTheFireHammerMeetsFirstDecidesWhetherItReachesFurther) {
    legend['P'] = playertest::Kind<game::PushCube>("Push", true, true);
    legend['F'] = playertest::Kind<game::DragonFireball>("BossFireball", true, false);
    struct Case {
        char first;
        bool farBroken;
    };
    // Sideways the strike passes through an ordinary block and breaks the one behind it, unlike
    // downwards, where a second block is spared. The push block breaks too, but ends the strike
    // there.
    for (const Case& c : {Case{'o', true}, Case{'P', false}}) {
        game::TileMap* s = Build({std::string("#.") + c.first + "o#", "#ooo#"});
        Digger* d = Ready(s, 1, 0);
        d->HitDistance = 1;
        game::WorldObject* first = Cell(s, 2, 0);
        game::WorldObject* far = Cell(s, 3, 0);
        d->MoveRight();
        Seconds(0.5f);
        EXPECT_TRUE(first->Broken()) << c.first;
        EXPECT_EQ(far->Broken(), c.farBroken) << c.first;
    }
    // The fireball is batted back whole instead of being struck.
    game::TileMap* s = Build({"#.F.......#", "#ooooooooo#"});
    Digger* d = Ready(s, 1, 0);
    d->HitDistance = 1;
    auto* fireball = dynamic_cast<game::DragonFireball*>(Cell(s, 2, 0));
    d->MoveRight();
    Seconds(0.5f);
    EXPECT_FALSE(fireball->Broken());
}

TEST_F(DiggerTest, TheChickenMakesWayAndTheBossBodyTakesABumpWithoutTheClang) {
    legend['C'] = playertest::Kind<game::Chicken>("Chicken", true, false);
    legend['B'] = playertest::Kind<game::FinalDragonHitBox>("BossBody", false, true);
    game::TileMap* s = Build({"#.C.#", "#ooo#"});
    Digger* d = Ready(s, 1, 0);
    game::WorldObject* chicken = Cell(s, 2, 0);
    d->MoveRight();
    Seconds(0.5f);
    EXPECT_FALSE(chicken->Broken()) << "not struck";
    EXPECT_EQ(d->Coord, Coord(s->Index, 2, 0)) << "the character walked into its cell";

    game::TileMap* boss = Build({"#.B#", "#oo#"});
    d = Ready(boss, 1, 0);
    // Noises add up over the whole test, so the bump is judged by the difference from this count.
    const size_t before = noise.size();
    d->MoveRight();
    Frames(2);
    EXPECT_EQ(noise.size(), before + 1) << "a bump all the same";
    EXPECT_FALSE(d->HitUnbreakableAudio->IsPlaying());
    EXPECT_EQ(d->Coord, Coord(boss->Index, 1, 0));
}

// The character falls from (2,0) through the broken floor and lands at (2,2), between a coin on
// the left and a solid block on the right. With the boots the landing strikes the coin, which pays
// 1; without them both neighbours stay whole.
TEST_F(DiggerTest, HeavyBootsStrikeBothNonSolidNeighboursOnLanding) {
    for (bool boots : {false, true}) {
        game::TileMap* s = Build({"#...#", "#.o.#", "#$.o#", "#ooo#"});
        Digger* d = Ready(s, 2, 0);
        d->HitSidesWhenLanding = boots;
        game::WorldObject* placed = Cell(s, 1, 2);
        game::WorldObject* block = Cell(s, 3, 2);
        Cell(s, 2, 1)->Breakable->Break(Vector3::Zero(), nullptr);
        Seconds(1);
        ASSERT_EQ(d->Coord, Coord(s->Index, 2, 2));
        EXPECT_EQ(placed->Broken(), boots);
        EXPECT_EQ(d->Coins, boots ? 1 : 0);
        EXPECT_FALSE(block->Broken()) << "solid blocks are left alone";
    }
}

// The character falls down column 1 beside three blocks in rows 2 to 4 of column 2. The cell to
// its right is empty when the press comes in row 1, yet the press becomes a strike. The parachute
// adds a move into the next column.
TEST_F(DiggerTest, FallingASidePressStrikesInsteadOfMovingUnlessTheParachuteIsOpen) {
    for (bool parachute : {false, true}) {
        game::TileMap* s = Build({"#..#", "#o.#", "#.o#", "#.o#", "#.o#", "#..#", "#oo#"});
        Digger* d = Ready(s, 1, 0);
        d->Walker->AirControl = parachute;
        Cell(s, 1, 1)->Breakable->Break(Vector3::Zero(), nullptr);
        ASSERT_TRUE(FallInto(d, 1));
        d->MoveRight();
        int column = 1;
        for (int i = 0; i < 90; ++i) {
            Frames(1);
            // Keeps the furthest column reached, so a glide into column 2 counts wherever the
            // character ends up.
            column = std::max(column, d->Coord.x);
        }
        // The strike lands where the fall has taken the character by then.
        int broken = 0;
        // The row struck depends on the speed of the fall, so the test asks that exactly one of
        // the three blocks is gone. A cell holding the character counts too, since its block must
        // have broken to let it in.
        for (int y = 2; y <= 4; ++y)
            broken += Cell(s, 2, y) == nullptr || Cell(s, 2, y) == d || Cell(s, 2, y)->Broken();
        EXPECT_EQ(broken, 1) << parachute;
        EXPECT_EQ(column, parachute ? 2 : 1) << "the parachute glides into the next column";
    }
}

TEST_F(DiggerTest, AnEnemysCoinsAreMultipliedOnlyByAComboStillRunning) {
    game::TileMap* s = Build({"#.e.#", "#.o.#", "#ooo#"});
    Digger* d = Ready(s, 1, 1);
    game::WorldObject* foe = Cell(s, 2, 0);
    game::WorldObject* block = Cell(s, 2, 1);
    int combo = 3;
    float lastKill = 0;
    // Both callbacks capture by reference, so changing lastKill later changes what the character
    // is told.
    host->Combo = [&] { return combo; };
    host->LastKilledTime = [&] { return lastKill; };
    struct Case {
        game::WorldObject* source;
        float sinceLastKill;
        int paid;
    };
    // The combo stays at 3, so the three payments are 5 x 3 = 15, then 5, then 5, and the totals
    // run 15, 20 and 25. Both the character's own count and the saved total must follow.
    const Case cases[] = {
        {foe, 0.3f, 15},   // a combo of 3 triples
        {block, 0.3f, 5},  // only enemies are multiplied
        {foe, 5.0f, 5},    // the first kill after a lull: the old streak is over
    };
    int total = 0;
    for (const Case& c : cases) {
        lastKill = engine::Time::GameTime() - c.sinceLastKill;
        d->IncrementCoins(c.source, 5);
        total += c.paid;
        EXPECT_EQ(d->Coins, total) << c.sinceLastKill;
        EXPECT_EQ(game::SaveGame::Instance().PlayerCoins(), total);
    }

    // Paid by the blow itself.
    foe->Coins = 2;
    lastKill = engine::Time::GameTime();
    d->HitDelay = 0;
    Cell(s, 2, 1)->Breakable->Break(Vector3::Zero(), nullptr);
    Seconds(0.5f);
    ASSERT_EQ(Cell(s, 2, 1), foe) << "the foe dropped beside the character";
    // Set again because the half second of falling could have ended the combo. With it running,
    // the foe's 2 coins become 2 x 3 = 6.
    lastKill = engine::Time::GameTime();
    d->MoveRight();
    EXPECT_TRUE(foe->Broken());
    EXPECT_EQ(d->Coins, total + 6);
}

TEST_F(DiggerTest, CoinTotalsStopAtTheLargestNumberInsteadOfWrapping) {
    game::TileMap* s = Build({"#.e.#", "#.o.#", "#ooo#"});
    Digger* d = Ready(s, 1, 1);
    constexpr int Max = std::numeric_limits<int>::max();
    game::SaveGame::Instance().SetPlayerCoins(Max - 1);
    // The two totals start at different distances from the limit, so each has to be capped by
    // itself: the saved one has room for 1 more coin and the character's for 19, while 20 are
    // paid.
    d->Coins = Max - 19;
    d->IncrementCoins(Cell(s, 2, 1), 20);
    EXPECT_EQ(game::SaveGame::Instance().PlayerCoins(), Max);
    EXPECT_EQ(d->Coins, Max);
    // A combo's multiple of an enemy's coins as well.
    host->Combo = [] { return Max; };
    host->LastKilledTime = [] { return engine::Time::GameTime(); };
    game::SaveGame::Instance().SetPlayerCoins(0);
    d->Coins = 0;
    d->IncrementCoins(Cell(s, 2, 0), 5);
    EXPECT_EQ(game::SaveGame::Instance().PlayerCoins(), Max);
    EXPECT_EQ(d->Coins, Max);
}

TEST_F(DiggerTest, AFatalBlowPutsTheCharacterDownOnceAndStopsItsInput) {
    game::TileMap* s = Build({"#....#", "#oooo#"});
    Digger* d = Ready(s, 1, 0);
    int deaths = 0;
    host->ContinueDeath = [&](Digger&, const Vector3& direction) {
        ++deaths;
        EXPECT_EQ(direction, Vector3::Left());
    };
    d->OnHit(Vector3::Left(), nullptr, nullptr);
    EXPECT_FALSE(d->IsDead) << "a fresh character is protected for half a second";
    PastTheGrace();

    d->OnHit(Vector3::Left(), nullptr, nullptr);
    EXPECT_FALSE(d->IsDead) << "what the character strikes (nothing) cannot kill it";
    // A plain floor block serves as the source of the blow. It is enough that it is an object
    // other than what the character is striking.
    game::WorldObject* hazard = Cell(s, 4, 1);
    d->OnHit(Vector3::Left(), hazard, nullptr);
    EXPECT_TRUE(d->IsDead);
    EXPECT_TRUE(d->WaitingSave);
    EXPECT_TRUE(d->Broken());
    EXPECT_EQ(Cell(s, 1, 0), nullptr) << "out of the grid";
    // The dead character has left the grid, so its last cell has to be kept separately.
    EXPECT_EQ(d->SavedCoord, Coord(s->Index, 1, 0));
    EXPECT_TRUE(InState(d, "Death"));
    d->OnHit(Vector3::Left(), hazard, nullptr);
    EXPECT_EQ(deaths, 1);

    input->MoveRight();
    Seconds(1);
    EXPECT_EQ(d->Coord, Coord(s->Index, 1, 0)) << "no input while dead";
}

// The direction is the way the blow travels: Up comes from below, and Left comes from behind a
// character that faces left. Each protection is switched off or used up before the next is tried,
// so one cannot hide the failure of another.
TEST_F(DiggerTest, ProtectionsTurnAwayTheBlowsTheyCover) {
    game::TileMap* s = Build({"#....#", "#oooo#"});
    Digger* d = Ready(s, 2, 0);
    game::WorldObject* hazard = Cell(s, 4, 1);
    // Without this wait the protection of a fresh character would turn away the blows and the
    // checks would prove nothing.
    PastTheGrace();
    d->HardBoots = true;
    d->OnHit(Vector3::Up(), hazard, nullptr);
    EXPECT_FALSE(d->IsDead) << "hard boots: a blow from below";
    d->HardBoots = false;

    d->MoveLeft();  // faces left
    d->BackShield->SetActive(true);
    d->OnHit(Vector3::Left(), hazard, nullptr);
    EXPECT_FALSE(d->IsDead) << "the shield covers the back";
    d->BackShield->SetActive(false);

    d->Armor = true;
    d->OnHit(Vector3::Right(), hazard, nullptr);
    EXPECT_FALSE(d->IsDead);
    EXPECT_FALSE(d->Armor) << "used up";
    EXPECT_TRUE(hazard->Broken()) << "the blow was sent back";
    // The first hazard was broken by the returned blow, so another block is the source. The same
    // blow now kills, which shows that the armor works once.
    d->OnHit(Vector3::Right(), Cell(s, 3, 1), nullptr);
    EXPECT_TRUE(d->IsDead);
}

// With the tutorial complete, a press counts once the run has started. While the tutorial is
// incomplete the press counts even though the run has not started.
TEST_F(DiggerTest, InputWaitsForTheRunOnceTheTutorialIsComplete) {
    struct Case {
        bool tutorialComplete;
        bool runStarted;
        bool moves;
    };
    for (const Case& c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true}}) {
        game::TileMap* s = Build({"#..#", "#oo#"});
        Digger* d = Ready(s, 1, 0);
        game::SaveGame::Instance().SetTutorialComplete(c.tutorialComplete);
        // The flag is copied into the callback, which the host keeps after this loop's variable is
        // gone.
        worldHost->RunStarted = [run = c.runStarted] { return run; };
        input->MoveRight();
        Seconds(1);
        EXPECT_EQ(d->Coord.x, c.moves ? 2 : 1) << c.tutorialComplete << c.runStarted;
        // Removes this case's character, and lets a frame pass, before the next case builds its
        // own and presses again.
        engine::Destroy(&d->Owner());
        Frames(1);
    }
}

TEST_F(DiggerTest, AnUpStrikeThatKillsAnEnemyCreditsAKillFromBelow) {
    legend['E'] = playertest::Kind<game::Enemy>("Enemy", true, false);
    game::TileMap* s = Build({"#E#", "#.#", "#o#"});
    Digger* d = Ready(s, 1, 1);
    game::WorldObject* foe = Cell(s, 1, 0);
    d->MoveUp();
    Seconds(0.25f);
    EXPECT_TRUE(foe->Broken());
    EXPECT_EQ(missions, (std::vector<MissionType>{MissionType::KillEnemy, MissionType::KillFromBelow}));
}

TEST_F(DiggerTest, InitializationStandsTheCharacterOnTheFirstSectionsStartMarker) {
    Digger* lost = engine::Instantiate(game::DiggerPrefab())->GetComponent<Digger>();
    lost->Initialize();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Digger.Initialize: was called without sections"));

    game::TileMap* loading = Build({"#o#"});
    // The loading section is built first but must be passed over: the second error and the final
    // position both concern the section after it.
    loading->IsLoadingSection = true;
    game::TileMap* first = Build({"#..#", "#..#", "#oo#"});
    lost->Initialize();
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Digger.Initialize: first section doesn't have a start position"));

    engine::Object* marker = Make("StartPosition", &first->Owner());
    // The marker is in cell (2,0) and the ground in row 2, so the character has to sink one row
    // and ends at (2,1).
    marker->SetLocalPosition(first->LocalPosition({first->Index, 2, 0}));
    first->StartPosition = marker;
    Digger* d = engine::Instantiate(game::DiggerPrefab())->GetComponent<Digger>();
    d->Initialize();
    EXPECT_EQ(d->Coord, Coord(first->Index, 2, 1)) << "at the marker, sunk onto the ground";
    EXPECT_EQ(At(d->Coord), d);
}

// Where a section of nine columns sits on one of five, columns 1 and 7 of its last row lie above no
// cell. Whatever gets there, by digging or falling, stays in the grid.
TEST_F(DiggerTest, NeitherTheCharacterNorAnEnemyFallsOutOfTheGridWhereTheShaftNarrows) {
    struct Case {
        const char* lastRow;
        int column;  // the character's; an enemy stands in the other one
    };
    for (const Case& c : {Case{"#.ooooo.#", 1}, Case{"#ooooooo#", 7}}) {
        SCOPED_TRACE(c.lastRow);
        const bool left = c.column == 1;
        game::TileMap* wide = Lay({left ? "#......e#" : "#e......#", "#.......#", c.lastRow});
        game::TileMap* narrow = Lay({"#...#", "#ooo#"});
        // Both sections are laid before either is started, so the narrow one is already in place
        // when the wide one starts.
        Start(wide);
        Start(narrow);
        Digger* d = Ready(wide, c.column, 0);
        // Presses down more often than the two rows below need, so a way out of the grid would be
        // found if there were one.
        for (int i = 0; i < 4; ++i) {
            d->MoveDown();
            Seconds(0.5f);
        }
        const int last = wide->Rows - 1;
        // Checks the character's column and the enemy's alike: a closed cell in the last row and
        // someone standing right above it at the proper height.
        for (int column : {1, 7}) {
            game::WorldObject* floor = Cell(wide, column, last);
            ASSERT_NE(floor, nullptr) << "the hanging cell of column " << column << " is closed";
            EXPECT_FALSE(floor->BreakableBy(d));
            const game::WorldObject* standing = Cell(wide, column, last - 1);
            ASSERT_NE(standing, nullptr) << "column " << column;
            EXPECT_TRUE(standing->Walker->IsGrounded) << "column " << column;
            EXPECT_NEAR(standing->Owner().Position().y, world->GetPositionFromCoord(standing->Coord).y,
                        0.01f);
        }
        EXPECT_EQ(Cell(wide, c.column, last - 1), d);
        EXPECT_FALSE(d->IsDead);
    }
}

// The strike up or down across a change of width judges (the clank of a wall) the very cell it strikes.
TEST_F(DiggerTest, AStrikeAcrossAChangeOfWidthJudgesTheCellItStrikes) {
    struct Case {
        std::vector<std::string> wide, narrow;
        bool inWide;  // the character stands in the wide section's last row, else in the narrow's top row
        int column;
        bool up;
        bool clank;
    };
    // Column 4 of nine stands over column 2 of five; the unshifted column is a wall or a block.
    const Case cases[] = {
        {{"#.......#", "#oXooooo#"}, {"#...#", "#ooo#"}, false, 2, true, false},
        {{"#.......#", "#oooXooo#"}, {"#...#", "#ooo#"}, false, 2, true, true},
        {{"#ooooooo#", "#ooo.ooo#"}, {"#ooo#", "#ooo#"}, true, 4, false, false},
        {{"#ooooooo#", "#o.ooooo#"}, {"#ooo#", "#ooo#"}, true, 2, false, true},
    };
    for (const Case& c : cases) {
        game::TileMap* wide = Build(c.wide);
        game::TileMap* narrow = Build(c.narrow);
        SCOPED_TRACE(std::string(c.up ? "up" : "down") + " from column " + std::to_string(c.column));
        Digger* d = Ready(c.inWide ? wide : narrow, c.column, c.inWide ? wide->Rows - 1 : 0);
        // One row past a section's edge becomes a cell of the neighbouring section, with the
        // column shifted by 2 for the change of width.
        const Coord target = world->NormalizeCoord(d->Coord + (c.up ? Coord::Up : Coord::Down));
        game::WorldObject* struck = At(target);
        ASSERT_NE(struck, nullptr);
        if (c.up) {
            d->MoveUp();
        } else {
            d->MoveDown();
        }
        Seconds(0.3f);
        EXPECT_EQ(d->HitUnbreakableAudio->IsPlaying(), c.clank);
        EXPECT_EQ(struck->Broken(), !c.clank);
        Seconds(1);
    }
}

}  // namespace
