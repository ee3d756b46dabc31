/*
 * Checks that random sequences can be repeated from a seed or a saved state, and that ranges keep
 * to their bounds. The static generator has one state for the whole process, which the fixture
 * saves and restores around its tests. Separate generator objects carry their own state and must
 * not touch the shared one.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace engine {
namespace {

// Keeps the global generator's state out of other tests.
class RandomTest : public testing::Test {
protected:
    void SetUp() override { saved = Random::GetState(); }
    void TearDown() override { Random::SetState(saved); }
    RandomState saved;
};

// Consumes draws from the shared generator, so the order of calls decides what each call returns.
std::vector<int> Draws(int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(Random::Range(0, 1'000'000));
    return out;
}

TEST_F(RandomTest, SeedAndStateReproduceTheSequence) {
    Random::InitState(1234);
    std::vector<int> first = Draws(20);
    Random::InitState(1234);
    EXPECT_EQ(Draws(20), first);
    Random::InitState(1235);
    EXPECT_NE(Draws(20), first);

    Random::InitState(99);
    // Moves on from the seed, so that the state is captured in mid-sequence. Restoring it must
    // bring back the ten integers and the float drawn after them.
    Draws(3);
    RandomState mid = Random::GetState();
    std::vector<int> tail = Draws(10);
    float value = Random::Value();
    Random::SetState(mid);
    EXPECT_EQ(Draws(10), tail);
    EXPECT_EQ(Random::Value(), value);
}

TEST_F(RandomTest, IntegerRangeExcludesItsUpperBound) {
    std::set<int> seen, seenNegative;
    for (int seed = 0; seed < 64; ++seed) {
        Random::InitState(seed);
        seen.insert(Random::Range(0, 2));
        seenNegative.insert(Random::Range(-3, -1));
        // The distance between these bounds doesn't fit an int, so subtracting them as ints would
        // overflow.
        int wide = Random::Range(INT32_MIN, INT32_MAX);
        EXPECT_LT(wide, INT32_MAX);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
    EXPECT_EQ(seenNegative, (std::set<int>{-3, -2}));
    // An empty or reversed range gives its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 4), 5);
}

TEST_F(RandomTest, FloatRangeIncludesBothBounds) {
    // Seeds whose first draw is the lowest and the highest value the generator can give; bounds
    // chosen so that a plain min + (max - min) * t would miss the upper one.
    struct Case {
        int seed;
        float expected;
    };
    // Two seeds for each bound. The results are compared exactly, so a value one rounding step
    // short of 0.7f fails.
    const Case cases[] = {{3351175, -1.3f}, {13716678, -1.3f}, {7597963, 0.7f}, {8758679, 0.7f}};
    for (const Case& c : cases) {
        Random::InitState(c.seed);
        EXPECT_EQ(Random::Range(-1.3f, 0.7f), c.expected) << "seed " << c.seed;
    }
    for (int seed = 0; seed < 64; ++seed) {
        Random::InitState(seed);
        float v = Random::Value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        EXPECT_LE(Random::InsideUnitCircle().SqrMagnitude(), 1.0f + 1e-6f);
        EXPECT_NEAR(Random::OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
    }
}

TEST(RandomGeneratorTest, OwnStateAndRanges) {
    RandomGenerator a(7), b(7);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a.Next(), b.Next());

    std::set<int> seen;
    // 200 draws over the four values -2 to 1 make it practically certain that each appears.
    for (int i = 0; i < 200; ++i) {
        int v = a.Next(-2, 2);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 2);
        seen.insert(v);
        double d = a.NextDouble();
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
        EXPECT_GE(a.Next(), 0);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(a.Next(5, 5), 5);
    // With only an upper bound, zero or less gives 0.
    EXPECT_EQ(a.Next(0), 0);
    EXPECT_EQ(a.Next(-3), 0);

    // An instance leaves the global generator alone.
    RandomState before = Random::GetState();
    RandomGenerator::FromClock().Next();
    EXPECT_EQ(Random::GetState(), before);

    // Created back to back, the two must differ even if the clock hasn't moved between them.
    // Comparing pairs makes a chance match far less likely than a single draw would.
    RandomGenerator c = RandomGenerator::FromClock(), d = RandomGenerator::FromClock();
    EXPECT_NE(std::vector<int>({c.Next(), c.Next()}), std::vector<int>({d.Next(), d.Next()}));
}

}  // namespace
}  // namespace engine
