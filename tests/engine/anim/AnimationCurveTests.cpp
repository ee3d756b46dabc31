/*
 * Checks curve evaluation against values worked out by hand. Most tests build a curve and pass a
 * list of time and value pairs to one helper, which evaluates each and names the failing time. The
 * last test also edits a curve key by key and checks the key list itself.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"

using namespace engine;

namespace {

struct Sample {
    float time;
    float expected;
};

void ExpectSamples(const AnimationCurve& c, std::initializer_list<Sample> samples) {
    for (const auto& s : samples)
        EXPECT_NEAR(c.Evaluate(s.time), s.expected, 1e-5f) << "at t=" << s.time;
}

TEST(CurveTest, LinearHitsKeysAndLineBetweenAndClampsOutside) {
    ExpectSamples(AnimationCurve::Linear(0, 0, 2, 4), {{-1, 0}, {0, 0}, {0.5f, 1}, {1, 2}, {2, 4}, {3, 4}});
}

// For the ease curve, s = 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. In the two-second
// segment the tangent term doubles: 0.125 * 2 * 2 = 0.5.
TEST(CurveTest, HermiteUsesTangents) {
    // Flat tangents: the smoothstep shape 3s² - 2s³.
    ExpectSamples(AnimationCurve::EaseInOut(0, 0, 1, 1), {{0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {1, 1}});
    // An out-tangent of 2 on a flat segment bulges it: h10(0.5) * 1 * 2 = 0.25.
    ExpectSamples(AnimationCurve{{0, 0, 0, 2}, {1, 0, 0, 0}}, {{0, 0}, {0.5f, 0.25f}, {1, 0}});
    // A segment longer than one second scales the tangent by its length.
    ExpectSamples(AnimationCurve{{0, 0, 0, 2}, {2, 0, 0, 0}}, {{1, 0.5f}});
}

TEST(CurveTest, WrapModesBeforeAndAfterTheKeys) {
    AnimationCurve c = AnimationCurve::Linear(1, 0, 2, 1);
    // The keys span 1 to 2. Looping maps 2.25 back to 1.25, value 0.25. Ping-pong before the first
    // key mirrors around 1, so 0.75 reads as 1.25 and 0.25 as 1.75.
    c.PostWrap = WrapMode::Loop;
    c.PreWrap = WrapMode::PingPong;
    ExpectSamples(c, {{2.25f, 0.25f}, {3.5f, 0.5f}, {0.75f, 0.25f}, {0.25f, 0.75f}});
    // Now 2.25 mirrors to 1.75, value 0.75, where looping gave 0.25; 3.25 is on the next forward
    // pass and reads as 1.25.
    c.PostWrap = WrapMode::PingPong;
    ExpectSamples(c, {{2.25f, 0.75f}, {3.25f, 0.25f}});
}

// A key's value applies from exactly its own time: 0.99 still gives 1, while 1 already gives 0.
TEST(CurveTest, StepsHoldUntilTheNextKey) {
    ExpectSamples(AnimationCurve::Steps({{0, 1}, {1, 0}, {2, 1}}),
                  {{0, 1}, {0.99f, 1}, {1, 0}, {1.5f, 0}, {2, 1}});
}

TEST(CurveTest, DegenerateCurvesAndKeyInsertion) {
    EXPECT_EQ(AnimationCurve{}.Evaluate(3), 0);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((AnimationCurve{{5, 7}}).Evaluate(-1), 7);

    AnimationCurve c;
    c.AddKey(2, 20);
    c.AddKey(0, 0);
    EXPECT_EQ(c.AddKey(1, 10), 1) << "inserted in time order";
    EXPECT_EQ(c.AddKey(2, 30), 2) << "same time replaces";
    ASSERT_EQ(c.Keys().size(), 3u);
    EXPECT_EQ(c.Keys().back().Value, 30);
    EXPECT_EQ(c.EndTime(), 2);
}

}  // namespace
