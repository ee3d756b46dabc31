/*
 * Checks the conventions of the math types: damping that never overshoots, rounding of ties, the
 * order of Euler turns, look rotations and spherical interpolation of vectors. Rotations are
 * checked by what they do to vectors or angles, within small tolerances, while rounding is
 * compared exactly.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(MathTest, SmoothDampConvergesWithoutOvershoot) {
    for (float target : {10.0f, -10.0f}) {
        SCOPED_TRACE(target);
        // The velocity is carried from call to call, so one variable must serve the whole run of a
        // value.
        float value = 0, velocity = 0;
        Vector3 v3, velocity3;
        const Vector3 target3(target, target * 0.5f, 0);
        // 600 frames of 1/60 s are 10 s, over thirty times the smoothing time of 0.3 s, which
        // leaves room to settle.
        for (int frame = 0; frame < 600; ++frame) {
            float next = Mathf::SmoothDamp(value, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60);
            EXPECT_LE(std::fabs(target - next), std::fabs(target - value));  // never moves away
            EXPECT_GE(next * target, 0.0f);
            EXPECT_LE(std::fabs(next), std::fabs(target));  // never passes the target
            value = next;
            v3 = Vector3::SmoothDamp(v3, target3, velocity3, 0.3f, Mathf::Infinity, 1.0f / 60);
            EXPECT_LE(std::fabs(v3.x), std::fabs(target3.x));
        }
        EXPECT_NEAR(value, target, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(v3, target3), 0.0f, 1e-3f);
    }
}

TEST(MathTest, RoundHalfEven) {
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. A result of -0 for -0.5 would
    // pass as well, since it equals 0.
    const std::pair<float, float> cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2}, {3.5f, 4}, {-0.5f, 0},
                                             {-1.5f, -2}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}};
    for (auto [in, out] : cases) {
        EXPECT_EQ(Mathf::RoundHalfEven(in), out) << in;
        EXPECT_EQ(Mathf::RoundToInt(in), static_cast<int>(out)) << in;
    }
}

TEST(MathTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0},   {30, 45, 60}, {10, 200, 350},
                             {330, 0, 0}, {80, 270, 5}, {0, 90, 180}};
    for (const Vector3& e : cases) {
        SCOPED_TRACE(ToString(e));
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        // Angles are compared as turns, so -10 and 350 count as equal. The cases avoid x = 90,
        // where the y and z turns cannot be told apart.
        EXPECT_NEAR(Mathf::DeltaAngle(back.x, e.x), 0, 1e-2f);
        EXPECT_NEAR(Mathf::DeltaAngle(back.y, e.y), 0, 1e-2f);
        EXPECT_NEAR(Mathf::DeltaAngle(back.z, e.z), 0, 1e-2f);
    }
    // x before y: the x turn leaves the x axis alone, then y takes it to -z (y before x would give +y).
    Vector3 v = Quaternion::Euler(90, 90, 0) * Vector3(1, 0, 0);
    EXPECT_NEAR(Vector3::Distance(v, Vector3(0, 0, -1)), 0, 1e-5f);
    EXPECT_EQ(Quaternion::Euler(-30, 0, 0).EulerAngles().x, Quaternion::Euler(330, 0, 0).EulerAngles().x);
}

}  // namespace
}  // namespace engine

TEST(MathTest, LookRotationAndVectorSlerpTurnAsTheCrawlingNeedsThem) {
    struct Case {
        engine::Vector3 forward, up;
    };
    const Case cases[] = {{{0, 0, 1}, {0, 1, 0}},  {{0, 0, 1}, {0, -1, 0}}, {{0, 0, 1}, {1, 0, 0}},
                          {{0, 0, 1}, {-1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}},  {{0, 0, 2}, {0, 3, 0.5f}}};
    for (const Case& c : cases) {
        const engine::Quaternion q = engine::Quaternion::LookRotation(c.forward, c.up);
        const engine::Vector3 z = q * engine::Vector3::Forward();
        const engine::Vector3 y = q * engine::Vector3::Up();
        EXPECT_LT((z - c.forward.Normalized()).Magnitude(), 1e-5f);
        // The up vector is only a hint when it is not perpendicular to forward. In the last case
        // (0, 3, 0.5) has length about 3.04, so its cosine with the true up is about 0.986, hence
        // the limit of 0.98.
        EXPECT_GT(engine::Vector3::Dot(y, c.up.Normalized()), 0.98f);
        EXPECT_NEAR(engine::Vector3::Dot(y, z), 0, 1e-5f);
    }
    // On the ceiling the right of the body is the world's left.
    const engine::Quaternion ceiling = engine::Quaternion::LookRotation({0, 0, 1}, {0, -1, 0});
    // The inverse takes a world direction into the body's own frame.
    EXPECT_LT((engine::Quaternion::Inverse(ceiling) * engine::Vector3::Right()).x, -0.99f);

    const engine::Vector3 half = engine::Vector3::Slerp({0, 1, 0}, {1, 0, 0}, 0.5f);
    EXPECT_NEAR(half.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(half.y, std::sqrt(0.5f), 1e-5f);
    // The length is interpolated along with the direction: halfway between 2 and 4 is 3.
    EXPECT_NEAR(engine::Vector3::Slerp({0, 2, 0}, {4, 0, 0}, 0.5f).Magnitude(), 3, 1e-5f);
    // A factor of 2 is clamped to 1 and stops at the end vector.
    EXPECT_LT((engine::Vector3::Slerp({0, 1, 0}, {1, 0, 0}, 2) - engine::Vector3(1, 0, 0)).Magnitude(),
              1e-5f);
    // Opposite vectors fix no plane to turn in, so only the length and the right angle to both
    // ends are checked.
    const engine::Vector3 across = engine::Vector3::Slerp({0, 1, 0}, {0, -1, 0}, 0.5f);
    EXPECT_NEAR(across.Magnitude(), 1, 1e-5f);
    EXPECT_NEAR(across.y, 0, 1e-5f);
}
