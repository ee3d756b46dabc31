/*
 * Tests how a section's background is dressed with pooled pieces and stripped again.
 * SetupBackground fills BackgroundMatrix with walls and features, and a feature larger than one
 * cell marks the other cells it covers with the background holder itself. Most tests place a small
 * section first, because the very first one follows rules of its own. Tests that call Fit,
 * SetupFeature or Setup directly run Init beforehand. The pool's count of handed-out pieces shows
 * whether everything came back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/Pool.h"
#include "world/Background.h"
#include "world/TileMap.h"
#include "world/WorldFixture.h"

namespace {

using game::AlignmentType;
using game::Background;
using game::Coord;
using game::TileMap;

// The name is captured by value, since the prefab builds its objects long after this call. The
// copies are told apart by that name alone.
engine::PrefabRef Piece(const std::string& name) {
    return engine::MakePrefab(
        name, [name](engine::Object* parent) { return engine::Object::Create(name, parent); });
}

class BackgroundTest : public worldtest::WorldTest {
protected:
    // Background pieces are taken from the shared pool, so it has to exist before a section is
    // dressed.
    BackgroundTest() { Make("Pool")->AddComponent<game::Pool>(); }

    // A section of columns x rows with side walls in its first and last column, and a background holder.
    TileMap* Walled(int columns, int rows, float chance = 0) {
        TileMap* s = MakeSection(columns, rows);
        s->Flippable = false;
        for (int y = 0; y < rows; ++y) {
            Put(s, wall, 0, y);
            Put(s, wall, columns - 1, y);
        }
        // A child of the section that plays two parts: it carries the Background component and is
        // the placeholder for covered cells.
        engine::Object* holder = Make("Background", &s->Owner());
        auto* b = holder->AddComponent<Background>();
        b->Wall = wallPiece;
        b->PoolSize = 4;
        b->FeatureChance = chance;
        s->Background = holder;
        return s;
    }
    Background::Feature Feature(const engine::PrefabRef& prefab, int columns, int rows,
                                AlignmentType alignment = AlignmentType::None) {
        Background::Feature f;
        f.Object = prefab;
        f.name = prefab->Name();
        f.Columns = columns;
        f.Rows = rows;
        f.AlignmentType = alignment;
        return f;
    }
    static Background& Of(TileMap* s) { return *s->Background->GetComponent<Background>(); }
    // Counts direct children only, which is where the dressed pieces hang.
    static int PiecesUnder(TileMap* s, const std::string& name) {
        int n = 0;
        for (engine::Object* child : s->Owner().Children())
            n += child->Name() == name;
        return n;
    }

    engine::PrefabRef wallPiece = Piece("Wall");
    engine::PrefabRef rock = Piece("Rock");
};

TEST_F(BackgroundTest, TheFirstSectionKeepsItsTopRowBareAndNoFeatures) {
    TileMap* first = Place(Walled(5, 4, 1));
    // A one-cell feature at chance 1 would turn up in an ordinary section, so finding no rock
    // proves the first section's rule.
    Of(first).Features = {Feature(rock, 1, 1)};
    first->SetupBackground();
    EXPECT_TRUE(first->HasBackground);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(first->BackgroundMatrix.Get(x, 0), nullptr) << x;
    for (int y = 1; y < 4; ++y) {
        EXPECT_EQ(first->BackgroundMatrix.Get(0, y), nullptr) << "the wall column stays bare";
        for (int x = 1; x < 4; ++x)
            EXPECT_EQ(first->BackgroundMatrix.Get(x, y)->Name(), "Wall") << x << "," << y;
    }
    EXPECT_EQ(PiecesUnder(first, "Rock"), 0);

    // A second dressing of the same section does nothing.
    const int walls = PiecesUnder(first, "Wall");
    first->SetupBackground();
    EXPECT_EQ(PiecesUnder(first, "Wall"), walls);
}

TEST_F(BackgroundTest, CellsBehindBlocksGetWallsAndCoveredCellsThePlaceholderWhichIsNeverPooled) {
    Place(Walled(5, 2));
    TileMap* s = Walled(6, 4, 1);
    // A block in the bottom row, away from the corner where the rock will land.
    Put(s, cube, 2, 3);
    Of(s).Features = {Feature(rock, 2, 2)};
    Place(s);
    s->SetupBackground();

    // At chance 1 the rock takes the first free cell, column 1 of row 0, beside the wall column.
    // Being 2 by 2, it also covers (2, 0), (1, 1) and (2, 1).
    const engine::Object* anchor = s->BackgroundMatrix.Get(1, 0);
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->Name(), "Rock");
    const engine::Object* holder = s->Background.Get();
    EXPECT_EQ(s->BackgroundMatrix.Get(2, 0), holder);
    EXPECT_EQ(s->BackgroundMatrix.Get(1, 1), holder);
    EXPECT_EQ(s->BackgroundMatrix.Get(2, 1), holder);
    EXPECT_EQ(anchor->Parent(), &s->Owner());
    // The piece sits in the middle of its rectangle: columns 1 and 2 give 1.5. Rows count
    // downwards, so rows 0 and 1 give -0.5.
    EXPECT_FLOAT_EQ(anchor->LocalPosition().x, 1.5f);
    EXPECT_FLOAT_EQ(anchor->LocalPosition().y, -0.5f);
    EXPECT_EQ(s->BackgroundMatrix.Get(2, 3)->Name(), "Wall");

    game::Pool& pool = game::Pool::Instance();
    // Read before the release, to show that pieces were really out. One rock covers four cells but
    // is a single copy.
    const int rocksOut = pool.HandedOut("Rock");
    const int wallsOut = pool.HandedOut("Wall");
    EXPECT_EQ(rocksOut, 1);
    // The section is switched off before its pieces go back; the last check wants no warning about
    // releasing active objects.
    s->Owner().SetActive(false);
    s->FreeBackground();
    EXPECT_FALSE(s->HasBackground);
    EXPECT_EQ(pool.HandedOut("Rock"), 0);
    EXPECT_EQ(pool.HandedOut("Wall"), 0);
    EXPECT_GT(wallsOut, 0);
    EXPECT_EQ(PiecesUnder(s, "Rock") + PiecesUnder(s, "Wall"), 0);
    EXPECT_TRUE(holder->ActiveSelf()) << "the placeholder stays where it is";
    EXPECT_EQ(holder->Parent(), &s->Owner());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "Releasing active object"));
}

TEST_F(BackgroundTest, AFeatureAlignedLeftFitsOnlyAgainstTheWallInAFreeRectangle) {
    Place(Walled(5, 2));
    TileMap* s = Place(Walled(7, 6));
    Background& b = Of(s);
    b.Features = {Feature(rock, 2, 2, AlignmentType::Left)};
    // Fit is called directly here, without the SetupBackground that the other tests go through.
    b.Init();
    const Background::Feature& f = b.Features[0];
    struct Case {
        int x, y;
        std::vector<int> emptyRows;
        bool fits;
    };
    // emptyRows holds the free cells from x on for each row of the feature. At x = 1 the wall in
    // column 0 is the neighbour; at x = 2 there is none. With {2, 1} the second row has room for
    // one column where two are needed.
    for (const Case& c : {Case{1, 1, {2, 2}, true}, Case{2, 1, {2, 2}, false}, Case{1, 1, {2, 1}, false},
                          Case{1, 5, {2, 2}, false}}) {
        EXPECT_EQ(b.Fit({s->Index, c.x, c.y}, f, c.emptyRows), c.fits) << c.x << "," << c.y;
    }
    // Row 5 is the last: its second row lies in no section, so no wall stands to its left there.
}

TEST_F(BackgroundTest, SpacingAfterAFeatureAndTheChanceRoll) {
    Place(Walled(5, 2));
    TileMap* s = Place(Walled(9, 12));
    Background& b = Of(s);
    b.Features = {Feature(rock, 1, 1)};
    // Idle copies are needed up front, as a feature without any is left out of the draw and each
    // case would then fail for the wrong reason.
    game::Pool::Instance().WarmUp("Rock", rock, 8);
    b.Init();
    const Coord last{s->Index, 4, 3};
    struct Case {
        int x, y;
        float chance;
        bool placed;
    };
    // The last feature is at (4, 3). Right beside it, (5, 3) is refused even at chance 1. Two
    // columns away, (6, 3) follows the chance: placed at 1, not at 0. Five rows further down, (1,
    // 8) is placed even at chance 0.
    for (const Case& c : {Case{5, 3, 1, false}, Case{2, 2, 1, false}, Case{6, 3, 1, true},
                          Case{6, 3, 0, false}, Case{1, 8, 0, true}, Case{3, 4, 1, true}}) {
        b.FeatureChance = c.chance;
        // SetupFeature moves this to the new cell when it places something and leaves it alone
        // otherwise, so each case gets a fresh copy.
        Coord lastFeature = last;
        EXPECT_EQ(b.SetupFeature({s->Index, c.x, c.y}, lastFeature), c.placed) << c.x << "," << c.y;
        EXPECT_EQ(lastFeature, c.placed ? Coord(s->Index, c.x, c.y) : last);
        // Clears the matrix between cases and returns the copy to the pool. The feature covers one
        // cell, so no placeholder can be among the pieces freed.
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 12; ++y)
                if (engine::Object* piece = s->BackgroundMatrix.Get(x, y)) {
                    game::Pool::Instance().Free(piece);
                    s->BackgroundMatrix.Set(x, y, nullptr);
                }
    }
}

TEST_F(BackgroundTest, AFeatureWithoutIdleCopiesIsLeftOutOfTheDraw) {
    Place(Walled(5, 2));
    TileMap* s = Place(Walled(5, 3, 1));
    engine::PrefabRef bush = Piece("Bush");
    auto rockFeature = Feature(rock, 1, 1);
    // Heavy enough to win practically every draw, so its absence shows that it was not in the draw
    // at all.
    rockFeature.Weight = 1000;
    rockFeature.PoolSize = 0;
    Of(s).Features = {rockFeature, Feature(bush, 1, 1)};
    game::Pool::Instance().WarmUp("Rock", rock, 0);
    // A single copy: after the first bush is placed none is idle, and the remaining cells get no
    // more of them.
    game::Pool::Instance().WarmUp("Bush", bush, 1);
    s->SetupBackground();
    EXPECT_EQ(PiecesUnder(s, "Rock"), 0);
    EXPECT_EQ(PiecesUnder(s, "Bush"), 1);
}

// Culled while the world lists it, or after a restart has taken it off the list (the new load releases
// the old run's sections over its first frames): either way its pieces go back to the pool.
TEST_F(BackgroundTest, AReleasedSectionGoesBackWithoutItsPieces) {
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "listed" : "off the list");
        // Starts the second round with an empty list, like the first.
        world->Sections.clear();
        Place(Walled(5, 2));
        TileMap* s = Place(Walled(5, 3));
        s->SetupBackground();
        // Without pieces to begin with, the zeros below would prove nothing.
        ASSERT_GT(PiecesUnder(s, "Wall"), 0);
        // The section can no longer be found through the list, so the release has to work from the
        // object it is given.
        if (!listed) world->Sections.clear();
        world->ReleaseSection(&s->Owner());
        EXPECT_EQ(PiecesUnder(s, "Wall"), 0);
        EXPECT_EQ(game::Pool::Instance().HandedOut("Wall"), 0);
        EXPECT_FALSE(
            log.Contains(engine::LogLevel::Error, "Trying to free background tile from deleted section"));
    }
}

TEST_F(BackgroundTest, BadPiecesAndGoneSectionsAreLoggedAndLeftUndressed) {
    Place(Walled(5, 2));
    TileMap* s = Place(Walled(5, 3));
    Background& b = Of(s);
    b.Init();
    // The cell is valid, so only the missing prefab can be the cause; the next call turns that
    // round, with a good prefab and a section number that was not placed.
    EXPECT_EQ(b.Setup({s->Index, 1, 1}, nullptr, "Wall"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Background.Setup called with null go"));
    EXPECT_EQ(b.Setup({99, 1, 1}, wallPiece, "Wall"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Background.Setup called with invalid section"));
    // Freeing in an unknown section is logged and does nothing more, so a late call does not bring
    // the game down.
    b.Free({99, 1, 1});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Trying to free background tile from deleted section"));
}

}  // namespace
