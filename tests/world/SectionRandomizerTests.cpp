/*
 * Runs the randomizers that vary a level section and checks what each leaves behind in the grid,
 * the object states and the log. A test builds a small section, puts it in the world, then creates
 * a ScriptedWorldRandom whose listed values replace the random draws, so every outcome is fixed.
 * Values are used up in order, which makes the number and sequence of draws part of what is
 * tested. The script must therefore exist before Randomize, or before the frame in RandomChild's
 * case. Several tests end with a faulty setup, which has to be logged as an error.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "objects/ArrowSource.h"
#include "objects/ThwompCube.h"
#include "world/ActiveOnlyOnUnbreakable.h"
#include "world/CubeRandomizeActive.h"
#include "world/CubeRandomizeAlt.h"
#include "world/RandomChild.h"
#include "world/RandomizeArrowPattern.h"
#include "world/RandomizeEnemies.h"
#include "world/RandomizeStartPosition.h"
#include "world/SectionRandomize.h"
#include "world/ThwompRandomizer.h"
#include "world/WorldRandom.h"

using engine::LogLevel;
using game::Coord;
using game::ScriptedWorldRandom;

namespace {

// In the coordinates used below the first number is the section's index, then column and row. Rows
// count downward, so the cell below (1, 1) is (1, 2).
class SectionRandomizerTest : public worldtest::WorldTest {
protected:
    // A placed section of 5 columns with side walls in every row.
    game::TileMap* Walled(int rows) {
        game::TileMap* s = MakeSection(5, rows);
        for (int y = 0; y < rows; ++y) {
            Put(s, wall, 0, y);
            Put(s, wall, 4, y);
        }
        // The tests address cells by fixed column, so the section must keep its layout; the flag
        // is set before the section is placed.
        s->Flippable = false;
        return Place(s);
    }
    // A null cell gives an empty name, so a wrong cell fails as a readable text mismatch instead
    // of a null dereference.
    std::string NameAt(game::TileMap* s, int x, int y) {
        game::WorldObject* wo = s->TileMatrix.Get(x, y);
        return wo ? wo->Owner().Name() : "";
    }
};

TEST_F(SectionRandomizerTest, RandomizeActiveKeepsTheObjectUpToItsLikelihood) {
    game::TileMap* s = Walled(3);
    game::WorldObject* kept = s->InstantiateFromTemplate(cube, {0, 1, 1});
    game::WorldObject* dropped = s->InstantiateFromTemplate(cube, {0, 2, 1});
    // No likelihood is set, so the default applies: 0.5 still keeps the object and 0.51 drops it,
    // which makes the limit inclusive.
    ScriptedWorldRandom draws({0.5, 0.51, 0.9});
    kept->Owner().AddComponent<game::CubeRandomizeActive>()->Randomize(s);
    dropped->Owner().AddComponent<game::CubeRandomizeActive>()->Randomize(s);
    EXPECT_TRUE(kept->Owner().ActiveSelf());
    EXPECT_FALSE(dropped->Owner().ActiveSelf());
    // Switching the object off is not enough. It must also leave the grid, or its cell would still
    // count as occupied.
    EXPECT_EQ(s->TileMatrix.Get(2, 1), nullptr);

    engine::Object* bare = Make("Bare", s->TilesParent.Get());
    bare->AddComponent<game::CubeRandomizeActive>()->Randomize(s);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CubeRandomizeActive without WorldObject"));
    EXPECT_FALSE(bare->ActiveSelf());
}

TEST_F(SectionRandomizerTest, RandomizeAltShowsOneOfTwoOrNeither) {
    game::TileMap* s = Walled(3);
    engine::Object* self = &s->InstantiateFromTemplate(cube, {0, 1, 1})->Owner();
    engine::Object* other = &s->InstantiateFromTemplate(cube, {0, 2, 1})->Owner();
    auto* alt = self->AddComponent<game::CubeRandomizeAlt>();
    alt->Randomize(s);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CubeRandomizeAlt without alternative"));
    EXPECT_TRUE(self->ActiveSelf());

    alt->Alternative = other;
    // With this flag there is a third outcome, draw 2, where both objects end up off.
    alt->InactiveAlternative = true;
    struct Case {
        int draw;
        bool selfOn, otherOn;
    } cases[] = {{0, true, false}, {1, false, true}, {2, false, false}};
    // The same pair goes through all cases without a reset, so a run must switch objects on as
    // well as off: draw 0 turns the other one off and draw 1 has to bring it back.
    for (const auto& c : cases) {
        ScriptedWorldRandom draws({static_cast<double>(c.draw)});
        alt->Randomize(s);
        EXPECT_EQ(self->ActiveSelf(), c.selfOn) << c.draw;
        EXPECT_EQ(other->ActiveSelf(), c.otherOn) << c.draw;
    }
}

TEST_F(SectionRandomizerTest, ActiveOnlyOnUnbreakableLooksAtTheCellBelow) {
    game::TileMap* s = Walled(4);
    s->InstantiateFromTemplate(unbreakable, {0, 1, 2});
    s->InstantiateFromTemplate(cube, {0, 2, 2});
    // In order: above the unbreakable block, above a plain cube, above an empty cell, and in row
    // 3, the last of four, which has no cell below and logs the error.
    struct Case {
        int x, y;
        bool on;
    } cases[] = {{1, 1, true}, {2, 1, false}, {3, 1, false}, {1, 3, false}};
    for (const auto& c : cases) {
        game::WorldObject* spike = s->InstantiateFromTemplate(coin, {0, c.x, c.y});
        spike->Owner().AddComponent<game::ActiveOnlyOnUnbreakable>()->Randomize(s);
        EXPECT_EQ(spike->Owner().ActiveSelf(), c.on) << c.x << "," << c.y;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Last row active on unbreakable"));
}

TEST_F(SectionRandomizerTest, ArrowPatternsBecomeTheShootersRhythm) {
    game::TileMap* s = Walled(3);
    engine::Object* o = Make("Shooter", s->TilesParent.Get());
    auto* shooter = o->AddComponent<game::ArrowSource>();
    engine::Object* doubleOnly = Make("Extra", o);
    auto* pattern = o->AddComponent<game::RandomizeArrowPattern>();
    pattern->Patterns = {"1001", "0101", "000", "1010"};
    // The null entry checks that an empty slot in the list does no harm.
    pattern->DisableOnDoublePattern = {doubleOnly, nullptr};
    struct Case {
        int pattern, shift;
        float startOffset;
        float offset;
        std::vector<float> period;
        // The expected times fit 0.4 per pattern character. "1001" has shots at 0 and 3, so the
        // gaps are 3 * 0.4 = 1.2 and, wrapping round, 0.4; a shift of 2 delays the start by 0.8.
        // "0101" starts at its first shot, 0.4.
        bool extraOn;
    } cases[] = {
        {0, 2, 0, 0.8f, {1.2f, 0.4f}, true},
        {1, 0, 0, 0.4f, {0.8f, 0.8f}, true},
        {2, 1, 0.3f, 0.7f, {1.5f}, true},  // no shot: the template's offset, one gap of the whole pattern
        {3, 3, 0, 1.2f, {0.8f, 0.8f}, false},
    };
    for (const auto& c : cases) {
        // Randomize overwrites Offset, so it is set anew or the previous case would leak into the
        // pattern without shots, which builds on it.
        shooter->Offset = c.startOffset;
        ScriptedWorldRandom draws({static_cast<double>(c.pattern), static_cast<double>(c.shift)});
        pattern->Randomize(s);
        EXPECT_NEAR(shooter->Offset, c.offset, 1e-5) << pattern->Patterns[c.pattern];
        ASSERT_EQ(shooter->Period.size(), c.period.size()) << pattern->Patterns[c.pattern];
        for (size_t i = 0; i < c.period.size(); ++i)
            EXPECT_NEAR(shooter->Period[i], c.period[i], 1e-5);
        EXPECT_EQ(doubleOnly->ActiveSelf(), c.extraOn);
    }
    pattern->Patterns.clear();
    pattern->Randomize(s);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RandomizeArrowPattern without patterns"));
}

TEST_F(SectionRandomizerTest, EnemiesGoOnlyToFreeCellsAfterAtMostTenDraws) {
    game::TileMap* s = Walled(3);
    s->InstantiateFromTemplate(cube, {0, 1, 1});
    s->InstantiateFromTemplate(cube, {0, 2, 1});
    auto crab = worldtest::BlockPrefab("Crab", true, false);
    auto* enemies = Make("Enemies", &s->Owner())->AddComponent<game::RandomizeEnemies>();
    enemies->Enemies = {crab};
    enemies->Positions = {{1, 1}, {2, 1}};
    enemies->Count = 2;
    // Index 0 is the occupied cell (1, 1) every time, so two enemies use up 2 * 10 of the 25
    // values.
    ScriptedWorldRandom draws(std::deque<double>(25, 0.0));
    enemies->Randomize(s);
    EXPECT_EQ(draws.Remaining(), 5) << "ten draws per enemy, then it gives up";
    EXPECT_EQ(s->TileMatrix.Get(1, 1)->Owner().Name(), "Cube");

    enemies->Positions = {{1, 1}, {3, 1}, {9, 9}};
    ScriptedWorldRandom more(
        {2, 0, 1, 0});  // a cell outside the grid, the occupied one, the free one, then the enemy
    // Failed tries cost one draw each; the draw that picks the enemy comes only once a free cell
    // is found.
    enemies->Count = 1;
    enemies->Randomize(s);
    EXPECT_EQ(NameAt(s, 3, 1), "Crab");
    EXPECT_EQ(s->TileMatrix.Get(3, 1)->Coord, Coord(0, 3, 1));

    enemies->Positions.clear();
    enemies->Randomize(s);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RandomizeEnemies without positions or enemies"));
}

TEST_F(SectionRandomizerTest, StartPositionMovesTheObjectOrLeavesIt) {
    game::TileMap* s = Walled(4);
    game::WorldObject* gift = s->InstantiateFromTemplate(cube, {0, 1, 1});
    auto* start = gift->Owner().AddComponent<game::RandomizeStartPosition>();
    start->PossibleCoords = {{3, 2}, {2, 0}};
    {
        ScriptedWorldRandom draws({1});
        start->Randomize(s);
    }
    EXPECT_EQ(gift->Coord, Coord(0, 2, 0));
    // A move has to keep three things in step: the object's own Coord, the grid with its old cell
    // cleared, and the position in the world.
    EXPECT_EQ(s->TileMatrix.Get(2, 0), gift);
    EXPECT_EQ(s->TileMatrix.Get(1, 1), nullptr);
    EXPECT_EQ(gift->Owner().Position(), world->GetPositionFromCoord({0, 2, 0}));
    {
        ScriptedWorldRandom draws({2});  // past the list: stays in its own cell
        start->Randomize(s);
    }
    EXPECT_EQ(gift->Coord, Coord(0, 2, 0));
}

TEST_F(SectionRandomizerTest, CrusherShiftsByWholeBeats) {
    game::TileMap* s = Walled(3);
    engine::Object* o = Make("Crusher", s->TilesParent.Get());
    auto* crusher = o->AddComponent<game::ThwompCube>();
    crusher->Period = 2;
    auto* beats = o->AddComponent<game::ThwompRandomizer>();
    // With the default Beats a period of 2 is cut into steps of 0.5, so draw 3 gives 1.5 and the
    // offset stays below a full period.
    for (int k = 0; k < 4; ++k) {
        ScriptedWorldRandom draws({static_cast<double>(k)});
        beats->Randomize(s);
        EXPECT_FLOAT_EQ(crusher->Offset, 0.5f * k);
    }
    beats->Beats = 0;
    beats->Randomize(s);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ThwompRandomizer needs at least one beat"));
}

TEST_F(SectionRandomizerTest, RowFillDrawsFromTheWeightTable) {
    game::TileMap* s = Walled(3);
    auto* fill = s->Owner().AddComponent<game::SectionRandomize>();
    // emptyWeight 1: empty up to 1, Cube up to 2, CrackedCube up to 2.05, PushCube up to 2.13.
    ScriptedWorldRandom draws({1.5, 2.04, 2.13});
    // The row is filled from left to right. 2.13 lies exactly on PushCube's upper bound and still
    // picks it, so bounds are inclusive.
    fill->Randomize(2, false, false, 1);
    EXPECT_EQ(NameAt(s, 1, 2), "Cube");
    EXPECT_EQ(NameAt(s, 2, 2), "CrackedCube");
    EXPECT_EQ(NameAt(s, 3, 2), "PushCube");
    EXPECT_EQ(NameAt(s, 0, 2), "SideWall") << "the walls stay";

    // Blocks in row 0 leave one free cell per column in row 1, far from the seven that force a
    // plug.
    for (int x = 1; x <= 3; ++x)
        s->InstantiateFromTemplate(cube, {0, x, 0});
    ScriptedWorldRandom empty({1.0, 0.0, 0.5});
    fill->Randomize(1, false, false, 1);
    for (int x = 1; x <= 3; ++x)
        EXPECT_EQ(NameAt(s, x, 1), "") << "an empty pick under a short shaft stays empty";
}

TEST_F(SectionRandomizerTest, RowFillPlugsShaftsOfSevenFreeCells) {
    game::TileMap* s = Walled(8);
    s->InstantiateFromTemplate(cube, {0, 1, 0});  // column 1: 7 free cells from row 7 up
    s->InstantiateFromTemplate(cube, {0, 2, 1});  // column 2: 6
    s->InstantiateFromTemplate(cube, {0, 3, 6});  // column 3: 1
    auto* fill = s->Owner().AddComponent<game::SectionRandomize>();
    // Zero always picks empty, so the Cube in column 1 can only come from the shaft rule, not from
    // the draw.
    ScriptedWorldRandom draws({0, 0, 0});
    fill->Randomize(7, false, false, 1);
    EXPECT_EQ(NameAt(s, 1, 7), "Cube");
    EXPECT_EQ(NameAt(s, 2, 7), "");
    EXPECT_EQ(NameAt(s, 3, 7), "");
    // The starting cell counts too: rows 7 up to 2 are free above which the cube in row 1 ends the
    // shaft.
    EXPECT_EQ(game::SectionRandomize::EmptyHeight({0, 2, 7}), 6);
}

TEST_F(SectionRandomizerTest, RowFillNeverClosesARowWithUnbreakableBlocksOnly) {
    game::TileMap* s = Walled(3);
    // Columns 2 and 3 are taken, so whatever lands in column 1 closes the row. Occupied cells
    // still use up a draw, hence three values.
    s->InstantiateFromTemplate(cube, {0, 2, 1});
    s->InstantiateFromTemplate(cube, {0, 3, 1});
    auto* fill = s->Owner().AddComponent<game::SectionRandomize>();
    ScriptedWorldRandom draws({2, 0, 0});  // column 1 draws the unbreakable block
    fill->Randomize(1, true, true, 1);
    EXPECT_EQ(NameAt(s, 1, 1), "Cube");
}

TEST_F(SectionRandomizerTest, RowFillWorksBetweenTheWallsOnly) {
    game::TileMap* s = MakeSection(7, 2);
    Put(s, wall, 1, 1);
    Put(s, wall, 5, 1);
    s->Flippable = false;
    Place(s);
    auto* fill = s->Owner().AddComponent<game::SectionRandomize>();
    // Only columns 2 to 4 lie between the walls, so three of the seven values are used.
    ScriptedWorldRandom draws({1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5});
    fill->Randomize(1, false, false, 1);
    EXPECT_EQ(draws.Remaining(), 4) << "one draw per interior cell";
    EXPECT_EQ(NameAt(s, 0, 1), "");
    EXPECT_EQ(NameAt(s, 3, 1), "Cube");
    EXPECT_EQ(NameAt(s, 6, 1), "");

    // Draws are made even for occupied cells, so all three go, while the two walls and three cubes
    // remain the only children.
    ScriptedWorldRandom full({0, 0, 0});
    fill->Randomize(1, false, false, 1);
    EXPECT_EQ(full.Remaining(), 0);
    EXPECT_EQ(s->TilesParent->ChildCount(), 5) << "a full row changes nothing";
}

class Drawn : public engine::Component {};

TEST_F(SectionRandomizerTest, RandomChildKeepsOneRendererByWeight) {
    engine::Object* o = Make("Looks");
    auto* a = Make("A", o)->AddComponent<Drawn>();
    auto* b = Make("B", o)->AddComponent<Drawn>();
    auto* c = Make("C", o)->AddComponent<Drawn>();
    auto* pick = o->AddComponent<game::RandomChild>();
    pick->Renderers = {a, b, c};
    pick->Weights = {1, 3};  // C weighs 1
    // The total must match the weights, including the implied 1 for C: 1 + 3 + 1. A covers draws
    // up to 1 and B up to 4, so 1.5 picks B.
    pick->TotalWeight = 5;
    ScriptedWorldRandom draws({1.5});
    // Nothing calls Randomize here; the choice is made as the frame runs.
    Frames(1);
    EXPECT_FALSE(a->Enabled());
    EXPECT_TRUE(b->Enabled());
    EXPECT_FALSE(c->Enabled());
}

}  // namespace
