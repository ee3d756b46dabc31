/*
 * Checks the arithmetic of grid coordinates, written as section, column and row, with rows growing
 * downwards while world y grows upwards. The CoordTest cases work on plain values: offsets, sums,
 * vector conversion, hashes and edges. The CoordWorldTest cases first stack real sections, because
 * subtraction and Normalize need the row counts of the sections they cross.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "world/Coord.h"
#include "world/Edge.h"

using game::Coord;

namespace {

// Leaving out the section gives -1, the mark of an offset. None is therefore the zero offset, and
// differs from cell (0, 0, 0) by its section alone.
TEST(CoordTest, OffsetsAndNoneCompareByAllThreeFields) {
    EXPECT_EQ(Coord(0, 0), Coord::None);
    EXPECT_EQ(Coord(-1, 0, 0), Coord::None);
    EXPECT_NE(Coord(0, 0, 0), Coord::None) << "row 0 of section 0 is a real cell";
    EXPECT_EQ(Coord::None.ToString(), "(-1, 0, 0)");
    EXPECT_EQ(Coord(3, 4, 7).ToString(), "(3, 4, 7)");
}

// Columns and rows are summed as they are, so a step up from row 0 yields row -1 until Normalize
// is called.
TEST(CoordTest, AdditionKeepsTheLargerSectionAndCorrectsNoRows) {
    struct Case {
        Coord a, b, sum;
    } cases[] = {
        {{5, 2, 3}, Coord::Up, {5, 2, 2}},
        {{5, 2, 0}, Coord::Up, {5, 2, -1}},
        {{5, 2, 3}, {7, 1, 1}, {7, 3, 4}},
        {Coord::Left, Coord::Down, {-1, -1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a + c.b, c.sum) << c.a.ToString() << " + " << c.b.ToString();
}

// The y sign flips and fractions are cut towards zero: -1.9 becomes row 1, and 3.99 becomes row
// -3.
TEST(CoordTest, VectorsBecomeOffsetsWithTruncationAndFlippedRows) {
    struct Case {
        engine::Vector3 v;
        Coord c;
    } cases[] = {
        {{0.7f, -1.9f, 0}, {-1, 0, 1}},
        {{-0.5f, 0.5f, 0}, {-1, 0, 0}},
        {{2.9f, 3.99f, 0}, {-1, 2, -3}},
        {engine::Vector3::Up() * 3, {-1, 0, -3}},
        {engine::Vector3::Down(), Coord::Down},
        {engine::Vector3::Right(), Coord::Right},
        {{1e20f, 0, 0}, {-1, 0, 0}},  // far off any grid, and no undefined cast
    };
    for (const auto& c : cases)
        EXPECT_EQ(Coord(c.v), c.c) << engine::ToString(c.v);
    EXPECT_EQ(Coord(engine::Vector2(0, -2)), Coord(-1, 0, 2));
}

// The hash is section * 1000000 + x * 1000 + y, reduced to 32 bits: 3000000000 - 4294967296 =
// -1294967296.
TEST(CoordTest, HashWrapsIn32BitsWithoutSignedOverflow) {
    struct Case {
        Coord c;
        int hash;
    } cases[] = {
        {{1, 2, 3}, 1002003},
        {{-1, 0, 0}, -1000000},
        {{3000, 0, 0}, -1294967296},
        {{-5000, -3, -4}, -705035708},  // -5000003004 wrapped
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.c.Hash(), c.hash) << c.c.ToString();
    EXPECT_EQ(game::CoordHash{}(Coord(1, 2, 3)), game::CoordHash{}(Coord(1, 2, 3)));
}

TEST(CoordTest, EdgeIsUnordered) {
    game::Edge a({1, 2, 3}, {0, 5, 0});
    game::Edge b({0, 5, 0}, {1, 2, 3});
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.v1, engine::Vector3(0, 5, 0));
    EXPECT_EQ(game::Edge({1, 2, 3}, {1, 2, 1}).v1, engine::Vector3(1, 2, 1));
}

class CoordWorldTest : public worldtest::WorldTest {};

TEST_F(CoordWorldTest, SubtractionCountsTheRowsOfTheSectionsBetween) {
    // Set before stacking, so that the sections get the indices 4, 5 and 6.
    game::World::IndexSection = 4;
    auto sections = Stack({10, 12, 8});
    ASSERT_EQ(sections[2]->Index, 6);
    // From row 5 of 10 there are 5 rows to the end of section 4, then 12 in section 5 and 2 in
    // section 6, which makes 19. The result carries the right operand's section.
    EXPECT_EQ(Coord(6, 1, 2) - Coord(4, 0, 5), Coord(4, 1, 19));
    EXPECT_EQ(Coord(4, 0, 5) - Coord(6, 1, 2), Coord(6, -1, -19));
    EXPECT_EQ(Coord(5, 3, 3) - Coord(5, 1, 1), Coord(-1, 2, 2));
    EXPECT_EQ(Coord(5, 3, 3) - Coord::Up, Coord(5, 3, 4)) << "an offset keeps the cell's section";

    // A section in between that is gone (culled) leaves no way to count.
    world->Sections.erase(world->Sections.begin() + 1);
    EXPECT_EQ(Coord(6, 1, 2) - Coord(4, 0, 5), Coord::None);
}

TEST_F(CoordWorldTest, NormalizeMovesARowIntoTheSectionThatHoldsIt) {
    game::World::IndexSection = 4;
    Stack({10, 12});
    // Row -1 of section 5 is the last of the 10 rows above it, row 9 of section 4.
    EXPECT_EQ((Coord(5, 2, 0) + Coord::Up).Normalize(), Coord(4, 2, 9));
    EXPECT_EQ(Coord(4, 2, 10).Normalize(), Coord(5, 2, 0));
}

TEST_F(CoordWorldTest, PositionsMapToCellsWithRoundingAtTheBorders) {
    game::TileMap* s = Stack({10})[0];
    struct Case {
        engine::Vector3 local;
        Coord cell;
    } cases[] = {
        {{2.5f, -0.5f, 0}, {0, 2, 0}},
        {{2.9999996f, -1.0000004f, 0}, {0, 3, 1}},  // float error at a border counts as the next cell
        {{0.3f, 0.3f, 0}, {0, 0, 0}},               // just above the top edge still maps to row 0
        {{2.999994f, -0.5f, 0}, {0, 2, 0}},         // further than the rounding reaches
        {{-1.5f, -0.5f, 0}, {0, -1, 0}},
    };
    // Column -1.5 maps to -1, not -2, because the conversion cuts towards zero here too.
    for (const auto& c : cases)
        EXPECT_EQ(s->GetCoordFromLocalPosition(c.local), c.cell) << engine::ToString(c.local);
    EXPECT_EQ(s->LocalPosition({0, 2, 3}), engine::Vector3(2.5f, -3.5f, 0));
}

}  // namespace
