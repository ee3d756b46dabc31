#include "game/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace game {
namespace {

struct Curve {
    const char* name;
    Tween::Function f;
};

// clang-format off
#define CURVE(n) Curve{#n, &Tween::n}

const std::vector<Curve>& AllCurves() {
    static const std::vector<Curve> curves = {
        CURVE(Linear),
        CURVE(QuadEaseIn),    CURVE(QuadEaseOut),    CURVE(QuadEaseInOut),    CURVE(QuadEaseOutIn),
        CURVE(CubicEaseIn),   CURVE(CubicEaseOut),   CURVE(CubicEaseInOut),   CURVE(CubicEaseOutIn),
        CURVE(QuartEaseIn),   CURVE(QuartEaseOut),   CURVE(QuartEaseInOut),   CURVE(QuartEaseOutIn),
        CURVE(QuintEaseIn),   CURVE(QuintEaseOut),   CURVE(QuintEaseInOut),   CURVE(QuintEaseOutIn),
        CURVE(SineEaseIn),    CURVE(SineEaseOut),    CURVE(SineEaseInOut),    CURVE(SineEaseOutIn),
        CURVE(ExpoEaseIn),    CURVE(ExpoEaseOut),    CURVE(ExpoEaseInOut),    CURVE(ExpoEaseOutIn),
        CURVE(CircEaseIn),    CURVE(CircEaseOut),    CURVE(CircEaseInOut),    CURVE(CircEaseOutIn),
        CURVE(ElasticEaseIn), CURVE(ElasticEaseOut), CURVE(ElasticEaseInOut), CURVE(ElasticEaseOutIn),
        CURVE(BounceEaseIn),  CURVE(BounceEaseOut),  CURVE(BounceEaseInOut),  CURVE(BounceEaseOutIn),
        CURVE(BackEaseIn),    CURVE(BackEaseOut),    CURVE(BackEaseInOut),    CURVE(BackEaseOutIn),
    };
    return curves;
}
// clang-format on

struct Family {
    const char* name;
    Tween::Function in, out, inOut, outIn;
};

// clang-format off
#define FAMILY(n) Family{#n, &Tween::n##EaseIn, &Tween::n##EaseOut, &Tween::n##EaseInOut, &Tween::n##EaseOutIn}

const std::vector<Family>& Families() {
    static const std::vector<Family> families = {
        FAMILY(Quad), FAMILY(Cubic), FAMILY(Quart),   FAMILY(Quint),  FAMILY(Sine),
        FAMILY(Expo), FAMILY(Circ),  FAMILY(Elastic), FAMILY(Bounce), FAMILY(Back),
    };
    return families;
}
// clang-format on

bool IsElastic(const std::string& name) {
    return name.rfind("Elastic", 0) == 0;
}

// An off-centre range, so that a curve that drops b or mixes up c and d shows.
constexpr float B = 2.0f, C = -3.0f, D = 1.5f;

// The elastic curves have no special case at their start: the exponential leaves a residue of
// about |c| / 2000 there. The bound also covers Expo's 2^-10 gap just short of its end.
constexpr float ElasticResidue = 0.001f * 3.0f;

TEST(Tween, EveryCurveRunsFromStartToEnd) {
    ASSERT_EQ(AllCurves().size(), 41u);
    for (const auto& curve : AllCurves()) {
        SCOPED_TRACE(curve.name);
        float startTolerance = IsElastic(curve.name) ? ElasticResidue : 1e-6f;
        EXPECT_NEAR(curve.f(0, B, C, D), B, startTolerance);
        EXPECT_NEAR(curve.f(D, B, C, D), B + C, 1e-5f);
    }
}

TEST(Tween, ElasticInStartsSlightlyOffTheStartValue) {
    float start = Tween::ElasticEaseIn(0, 0, 1, 1);
    EXPECT_NE(start, 0.0f);
    EXPECT_NEAR(start, -0.00048828f, 1e-6f);  // -2^-10 * sin(-3.58 turns)
    EXPECT_NEAR(Tween::ElasticEaseOut(0, 0, 1, 1), 0.0f, 1e-6f);
    EXPECT_EQ(Tween::ElasticEaseIn(1, 0, 1, 1), 1.0f);
    EXPECT_EQ(Tween::ElasticEaseOut(1, 0, 1, 1), 1.0f);
    EXPECT_EQ(Tween::ElasticEaseInOut(1, 0, 1, 1), 1.0f);
}

TEST(Tween, ExactEndsWhereTheCurvesPromiseThem) {
    const float b = 0.1f, c = 0.7f, d = 0.3f;
    EXPECT_EQ(Tween::ExpoEaseIn(0, b, c, d), b);
    EXPECT_EQ(Tween::ExpoEaseOut(d, b, c, d), b + c);
    EXPECT_EQ(Tween::ExpoEaseInOut(0, b, c, d), b);
    EXPECT_EQ(Tween::ExpoEaseInOut(d, b, c, d), b + c);
    EXPECT_EQ(Tween::BounceEaseOut(3, 0, 1, 3), 1.0f);
    EXPECT_EQ(Tween::BounceEaseOut(1, 0, 1, 1), 1.0f);
}

TEST(Tween, KnownValues) {
    struct Case {
        const char* name;
        float actual, expected;
    };
    const Case cases[] = {
        {"CubicEaseInOut mid", Tween::CubicEaseInOut(0.5f, 0, 1, 1), 0.5f},
        {"QuadEaseInOut quarter", Tween::QuadEaseInOut(0.25f, 0, 1, 1), 0.125f},
        {"Linear", Tween::Linear(0.25f, 1, 2, 2), 1.25f},
        {"QuadEaseIn", Tween::QuadEaseIn(0.5f, 0, 1, 1), 0.25f},
        {"CubicEaseIn", Tween::CubicEaseIn(0.5f, 0, 1, 1), 0.125f},
        {"QuartEaseIn", Tween::QuartEaseIn(0.5f, 0, 1, 1), 0.0625f},
        {"QuintEaseIn", Tween::QuintEaseIn(0.5f, 0, 1, 1), 0.03125f},
        {"SineEaseIn", Tween::SineEaseIn(0.5f, 0, 1, 1), 0.29289322f},
        // Sine in-out starts with the sine-out shape (not the symmetric cosine curve).
        {"SineEaseInOut quarter", Tween::SineEaseInOut(0.25f, 0, 1, 1), 0.35355339f},
        {"ExpoEaseIn", Tween::ExpoEaseIn(0.5f, 0, 1, 1), 0.03125f},
        {"CircEaseIn", Tween::CircEaseIn(0.5f, 0, 1, 1), 0.13397460f},
        {"ElasticEaseOut", Tween::ElasticEaseOut(0.5f, 0, 1, 1), 1.015625f},
        {"ElasticEaseInOut", Tween::ElasticEaseInOut(0.75f, 0, 1, 1), 0.98803f},
        {"BounceEaseOut", Tween::BounceEaseOut(0.5f, 0, 1, 1), 0.765625f},
        {"BackEaseIn", Tween::BackEaseIn(0.5f, 0, 1, 1), -0.0876975f},
        {"BackEaseInOut", Tween::BackEaseInOut(0.25f, 0, 1, 1), -0.0996818f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.name;
}

TEST(Tween, BounceOutTouchesTheEndBetweenBounces) {
    // Touches at 1, 2 and 2.5 of 2.75; the bounces dip back to 3/4, 15/16 and 63/64 between them.
    for (float x : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f})
        EXPECT_NEAR(Tween::BounceEaseOut(x * 2, 0, 1, 2), 1.0f, 1e-5f);
    EXPECT_NEAR(Tween::BounceEaseOut(1.5f / 2.75f, 0, 1, 1), 0.75f, 1e-6f);
    EXPECT_NEAR(Tween::BounceEaseOut(2.25f / 2.75f, 0, 1, 1), 0.9375f, 1e-6f);
    EXPECT_NEAR(Tween::BounceEaseOut(2.625f / 2.75f, 0, 1, 1), 0.984375f, 1e-6f);
}

TEST(Tween, BackEaseInDipsBelowTheStartEarly) {
    EXPECT_LT(Tween::BackEaseIn(0.2f, 5, 1, 1), 5.0f);
    EXPECT_LT(Tween::BackEaseIn(0.4f, 5, 1, 1), 5.0f);
    EXPECT_GT(Tween::BackEaseIn(0.8f, 5, 1, 1), 5.0f);
}

TEST(Tween, OutIsTheInCurveMirrored) {
    for (const auto& family : Families()) {
        SCOPED_TRACE(family.name);
        for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 1.2f}) {
            float mirrored = B + C - (family.in(D - t, B, C, D) - B);
            EXPECT_NEAR(family.out(t, B, C, D), mirrored, 1e-5f) << "t=" << t;
        }
    }
}

// Where InOut is In on the first half and Out on the second (Back, Elastic and Sine shape theirs
// differently).
TEST(Tween, InOutJoinsInAndOutHalves) {
    for (const auto& family : Families()) {
        std::string name = family.name;
        if (name == "Back" || name == "Elastic" || name == "Sine") continue;
        SCOPED_TRACE(name);
        for (float t : {0.2f, 0.6f, 0.9f, 1.3f}) {
            float expected =
                t < D / 2 ? family.in(2 * t, B, C / 2, D) : family.out(2 * t - D, B + C / 2, C / 2, D);
            EXPECT_NEAR(family.inOut(t, B, C, D), expected, 1e-5f) << "t=" << t;
        }
    }
}

TEST(Tween, OutInHalvesMeetAtTheMidpoint) {
    for (const auto& family : Families()) {
        std::string name = family.name;
        SCOPED_TRACE(name);
        // Expo and Elastic land exactly on their end value only at t = d itself, so the Out half
        // approaching the midpoint, and the elastic In half leaving it, carry the small residue.
        float beforeTolerance = name == "Expo" || name == "Elastic" ? ElasticResidue : 1e-5f;
        float atTolerance = name == "Elastic" ? ElasticResidue : 1e-5f;
        float justBefore = std::nextafter(D / 2, 0.0f);
        EXPECT_NEAR(family.outIn(justBefore, B, C, D), B + C / 2, beforeTolerance);
        EXPECT_NEAR(family.outIn(D / 2, B, C, D), B + C / 2, atTolerance);
        // Each half is its family's curve at double speed over half the change.
        EXPECT_NEAR(family.outIn(0.3f, B, C, D), family.out(0.6f, B, C / 2, D), 1e-5f);
        EXPECT_NEAR(family.outIn(1.2f, B, C, D), family.in(0.9f, B + C / 2, C / 2, D), 1e-5f);
    }
}

}  // namespace
}  // namespace game
