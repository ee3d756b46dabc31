/*
 * Checks a periodic vertical motion first as a plain function of time, then on a platform that
 * carries it through the grid, and last as a setting read from section text. Curve builds the
 * motion; Platform puts it on a cube already in a map and starts it at the current fixed time, so
 * the times in those tests count from that call. With the default period of 2 s the platform is
 * one cell up after 0.5 s and one cell down after 1.5 s.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BlocksFixture.h"
#include "objects/MovingCube.h"
#include "world/SectionTemplateLoader.h"

using engine::Vector3;
using game::Coord;
using game::PeriodicTranslation;

namespace {

PeriodicTranslation Curve(float forward, float backward, float period = 1) {
    PeriodicTranslation t;
    t.Forward = forward;
    t.Backward = backward;
    t.Period = period;
    return t;
}

TEST(PeriodicTranslationTest, TheWaveAtTheQuarterPeriods) {
    struct Case {
        PeriodicTranslation curve;
        float time;
        float y;
    };
    PeriodicTranslation halved = Curve(1, 1);
    halved.Attenuation = 0.5f;
    PeriodicTranslation attenuated = Curve(1, 1);
    attenuated.Attenuation = 1;
    PeriodicTranslation late = Curve(1, 1);
    late.StartTime = 10;
    // The peak in these cases is half of Forward plus Backward, reduced by the attenuation: 2 and
    // 0 give the same height of 1 as 1 and 1, and an attenuation of 0.5 leaves 0.5. For the late
    // curve, time 7.25 lies 2.75 s before the start; three periods later that is 0.25 into a
    // cycle, hence the top.
    const Case cases[] = {
        {Curve(1, 1), 0, 0},
        {Curve(1, 1), 0.25f, 1},
        {Curve(1, 1), 0.5f, 0},
        {Curve(1, 1), 0.75f, -1},
        {Curve(1, 1), 1.25f, 1},
        // The straight stretches rise 4 / 0.6 units per second with a period of 1.
        {Curve(1, 1), 0.03f, 0.03f * 4 / 0.6f},
        {Curve(1, 1), 0.53f, -0.03f * 4 / 0.6f},
        {Curve(2, 0), 0.25f, 1},
        {Curve(2, 0), 0.75f, -1},
        {Curve(0, 0), 0.25f, 0},
        {halved, 0.25f, 0.5f},
        {attenuated, 0.25f, 0},
        // Before the start time: as a whole number of periods later.
        {late, 10.0f - 3 + 0.25f, 1},
        {late, 9.75f, -1},
    };
    for (const Case& c : cases) {
        const Vector3 v = c.curve.AtTime(c.time);
        EXPECT_NEAR(v.y, c.y, 1e-4f) << c.curve.Forward << "+" << c.curve.Backward << " at " << c.time;
        EXPECT_EQ(v.x, 0);
    }
}

TEST(PeriodicTranslationTest, TheCornersJoinTheStretchesWithoutAJump) {
    for (float period : {1.0f, 3.0f}) {
        const PeriodicTranslation t = Curve(1, 1, period);
        // Alpha is a fraction of the period while the corner length is in seconds, hence the
        // division. Half a corner lies on either side of each turning point at 0.25 and 0.75.
        const float h = PeriodicTranslation::CornerSeconds / period / 2;
        for (float edge : {0.25f - h, 0.25f + h, 0.75f - h, 0.75f + h}) {
            // With a period of 1 the straight slope of 4 / 0.6 covers about 0.0013 between the two
            // samples, so the tolerance of 0.002 lets ordinary motion through but not a larger
            // step.
            EXPECT_NEAR(t.QuadraticOffsetAtAlpha(edge - 1e-4f), t.QuadraticOffsetAtAlpha(edge + 1e-4f), 2e-3f)
                << period << " " << edge;
        }
    }
}

TEST(PeriodicTranslationTest, APeriodTooShortForItsCornersDoesNotMove) {
    // The limit of 0.4 is itself refused. For zero and negative periods the offset must still be
    // exactly 0, since a NaN from a division would fail the comparison.
    for (float period : {0.4f, 0.2f, 0.0f, -1.0f}) {
        const PeriodicTranslation t = Curve(1, 1, period);
        EXPECT_FALSE(t.ValidPeriod());
        for (float time : {0.0f, 0.1f, 0.37f}) {
            const Vector3 v = t.AtTime(time);
            EXPECT_EQ(v.y, 0) << period << " " << time;
        }
    }
}

TEST(PeriodicTranslationTest, AStoppedMotionRunsOnToItsNextZeroCrossingAndRestsThere) {
    PeriodicTranslation t = Curve(1, 1);
    // The next zero crossing after 0.1 is at 0.5, so the top at 0.25 is still reached, and from
    // 0.5 on the offset is exactly 0.
    t.SetMove(false, 0.1f);  // rising, stopped before the top
    EXPECT_NEAR(t.AtTime(0.25f).y, 1, 1e-4f) << "still running out";
    EXPECT_EQ(t.AtTime(0.55f).y, 0);
    EXPECT_EQ(t.AtTime(0.9f).y, 0);
    // 0.3 lies before the crossing at 0.5, so the wave has not come to rest and keeps its start
    // time; a new one would make the platform jump.
    t.SetMove(true, 0.3f);
    EXPECT_EQ(t.StartTime, 0) << "restarted while running out: in phase";
    t.SetMove(false, 0.3f);
    // The second stop ran out at 0.5, so at 2.2 the motion is at rest. Moving the start time there
    // lets the wave begin from zero instead of 0.2 into a cycle.
    t.SetMove(true, 2.2f);
    EXPECT_EQ(t.StartTime, 2.2f) << "restarted at rest: a fresh cycle";
}

class MovingPlatformTest : public blockstest::BlocksTest {
protected:
    // The letter has to be in the legend before a test body calls Build with an M in its rows.
    MovingPlatformTest() { legend['M'] = playertest::Kind<game::MovingCube>("MovingCube", false, true); }
    game::MovingCube* Platform(game::TileMap* s, int x, int y, float period = 2) {
        auto* m = At<game::MovingCube>({s->Index, x, y});
        m->Translation = Curve(1, 1, period);
        m->Translation.StartTime = engine::Time::FixedTime();
        return m;
    }
};

TEST_F(MovingPlatformTest, TheCharacterRidingARisingPlatformIsLiftedCellByCell) {
    game::TileMap* s = Build({"#...#", "#...#", "#.M.#", "#...#", "#...#"});
    game::Digger* d = Spawn({s->Index, 2, 1});
    Frames(1);
    auto* m = Platform(s, 2, 2);
    // The top of the wave: platform and rider have each moved up one row, and the cell the
    // platform left must be empty.
    Seconds(0.5f);
    EXPECT_EQ(m->Coord, Coord(s->Index, 2, 1));
    EXPECT_EQ(d->Coord, Coord(s->Index, 2, 0));
    EXPECT_EQ(At({s->Index, 2, 0}), d);
    EXPECT_EQ(At({s->Index, 2, 1}), m);
    EXPECT_EQ(At({s->Index, 2, 2}), nullptr);
    Seconds(1);
    EXPECT_EQ(m->Coord, Coord(s->Index, 2, 3)) << "and back down past its rest";
    EXPECT_EQ(d->Coord, Coord(s->Index, 2, 2));
    EXPECT_FALSE(d->Broken());
}

TEST_F(MovingPlatformTest, ATileAboveTheRiderHoldsThePlatform) {
    game::TileMap* s = Build({"#.X.#", "#...#", "#.M.#", "#...#"});
    game::Digger* d = Spawn({s->Index, 2, 1});
    Frames(1);
    auto* m = Platform(s, 2, 2);
    // The wave is at its top, but the X in row 0 blocks the rider in row 1, and the rider in turn
    // blocks the platform.
    Seconds(0.5f);
    EXPECT_EQ(m->Coord, Coord(s->Index, 2, 2));
    EXPECT_EQ(d->Coord, Coord(s->Index, 2, 1));
    EXPECT_LE(m->Owner().LocalPosition().y, -2) << "it waits at the cell edge";
}

TEST_F(MovingPlatformTest, APlatformSinkingOntoABlockStopsAboveItAndGoesOnOnceTheCellIsFree) {
    game::TileMap* s = Build({"#...#", "#.M.#", "#.o.#", "#...#", "#...#"});
    auto* m = Platform(s, 2, 1);
    Seconds(1.5f);
    EXPECT_EQ(m->Coord, Coord(s->Index, 2, 1));
    // Breaking the block frees row 2 while the wave is still near its lowest point, so two frames
    // are enough for the platform to enter.
    At({s->Index, 2, 2})->OnHit(Vector3::Down(), nullptr, nullptr);
    Frames(2);
    EXPECT_EQ(m->Coord, Coord(s->Index, 2, 2));
}

TEST_F(MovingPlatformTest, APlatformCrossingASectionEdgeEntersTheCellOfTheSectionBelow) {
    game::TileMap* upper = Build({"#...#", "#.M.#"});
    // The second section built lies below the first, so the row under the upper section's row 1 is
    // row 0 of this one.
    game::TileMap* lower = Build({"#...#", "#...#"});
    auto* m = Platform(upper, 2, 1);
    Seconds(1.5f);
    EXPECT_EQ(m->Coord, Coord(lower->Index, 2, 0));
    EXPECT_EQ(At({lower->Index, 2, 0}), m);
    EXPECT_EQ(At({upper->Index, 2, 1}), nullptr);
    // 2.5 s is one full period plus a quarter, the next top, one row above the starting row.
    Seconds(1);
    EXPECT_EQ(m->Coord, Coord(upper->Index, 2, 0)) << "and back up through both";
}

}  // namespace

namespace {

TEST_F(MovingPlatformTest, APeriodTooShortToMoveIsRefusedAtLoadNamingTheFileAndLine) {
    const std::string text = R"({
  "name": "Lift", "list": "Sections", "width": 3,
  "grid": ["#M#", "#.#"],
  "objects": [{"at": [1, 0], "Period": PERIOD, "Forward": 1}]
})";
    struct Case {
        const char* period;
        bool loads;
    };
    // 0.4 and 0.41 enclose the limit: a period must be longer than 0.4 s to load, in line with
    // ValidPeriod refusing 0.4.
    for (const Case& c : {Case{"0.4", false}, Case{"0", false}, Case{"0.41", true}, Case{"3", true}}) {
        std::string file = text;
        // The search is case-sensitive, so it finds the placeholder and not the key "Period" in
        // front of it.
        file.replace(file.find("PERIOD"), 6, c.period);
        std::vector<game::SectionProblem> problems;
        const auto section =
            game::SectionTemplateLoader::Parse(file, "Lift.json", game::ObjectKinds::Legend(), problems);
        EXPECT_EQ(section.has_value(), c.loads) << c.period;
        if (c.loads) {
            ASSERT_TRUE(problems.empty()) << problems.front().Reason;
            // The setting reaches the built platform.
            engine::Object* built = game::SectionTemplateLoader::MakePrefab(
                                        std::make_shared<const game::SectionTemplate>(*section))
                                        ->Build(nullptr);
            auto* platform = built->GetComponentsInChildren<game::MovingCube>(true).front();
            EXPECT_FLOAT_EQ(platform->Translation.Period, std::stof(c.period));
            EXPECT_FLOAT_EQ(platform->Translation.Forward, 1);
            engine::DestroyImmediate(built);
        } else {
            ASSERT_EQ(problems.size(), 1u) << c.period;
            EXPECT_EQ(problems.front().File, "Lift.json");
            // The objects entry stands on the fourth line of the text, counting the opening brace
            // as the first.
            EXPECT_EQ(problems.front().Line, 4);
            EXPECT_NE(problems.front().Reason.find("too short to move"), std::string::npos)
                << problems.front().Reason;
        }
    }
}

}  // namespace
