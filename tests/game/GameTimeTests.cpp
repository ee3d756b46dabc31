/*
 * Checks how pausing and the slow-motion slots combine into the engine's time scale and its fixed
 * physics step. Slow() fills a slot, the slots together give the scale, and a pause lays 0 over
 * that until Resume() brings the slowed scale back. The state is shared by all users of GameTime,
 * so the fixture resets it on both sides of a test.
 */
#include "game/GameTime.h"

#include <gtest/gtest.h>

#include "engine/loop/Time.h"
#include "support/EngineFixture.h"

using engine::Time;
using game::GameTime;
using game::SlowMoPriority;

namespace {

class GameTimeTest : public testsupport::EngineTest {
protected:
    GameTimeTest() { GameTime::Reset(); }  // captures this engine's 1/60 s step
    ~GameTimeTest() override { GameTime::Reset(); }
    double Step() { return engine.Clock().fixedDelta; }
};

TEST_F(GameTimeTest, PauseWhileSlowedKeepsTheStepAndResumeRestoresTheSlowMotion) {
    int pauses = 0, resumes = 0;
    GameTime::OnPause().Add([&] { ++pauses; });
    GameTime::OnResume().Add([&] { ++resumes; });
    GameTime::Resume();  // not paused: nothing
    GameTime::Slow(0.1f, SlowMoPriority::Game);
    GameTime::Pause();
    GameTime::Pause();

    EXPECT_TRUE(GameTime::Paused());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // The slowed step is 1/60 * 0.1 = 1/600. The pause leaves it there instead of scaling it to 0.
    EXPECT_EQ(Step(), 1.0 / 600);
    long long steps = Time::PhysicsStepCount();
    Frames(30);
    EXPECT_EQ(Time::PhysicsStepCount(), steps);

    GameTime::Resume();
    EXPECT_EQ(Time::TimeScale(), 0.1f);
    EXPECT_EQ(Step(), 1.0 / 600);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
    // The handlers refer to the local counters, so they must go before the test returns.
    GameTime::OnPause().Clear();
    GameTime::OnResume().Clear();
}

TEST_F(GameTimeTest, SlowOneRestoresTheExactOriginalStep) {
    GameTime::Slow(0.1f, SlowMoPriority::Game);
    // Replaces the 0.1 in the same slot. The step is worked out from the original one, not from
    // the step already shrunk.
    GameTime::Slow(0.37f, SlowMoPriority::Game);
    GameTime::Slow(1.0f, SlowMoPriority::Game);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Step(), 1.0 / 60);
    long long steps = Time::PhysicsStepCount();
    // 600 frames of 1/60 s must give exactly 600 steps; a slightly wrong restored step could gain
    // or lose one over such a run.
    Frames(600);
    EXPECT_EQ(Time::PhysicsStepCount() - steps, 600);
}

TEST_F(GameTimeTest, TheFirstSlotThatIsNotOneDecides) {
    struct Case {
        float highest, game, scale;
    };
    // A slot at 1 has no say. With 0.2 and 0.5 the highest slot wins, with 1 and 0.5 the game slot
    // does, and 2 wins as well, so the smallest value isn't what counts.
    for (const Case& c : {Case{1, 1, 1}, Case{1, 0.5f, 0.5f}, Case{0.2f, 0.5f, 0.2f}, Case{2, 0.5f, 2},
                          Case{0.5f, 1, 0.5f}, Case{1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.highest << " " << c.game);
        GameTime::Slow(c.highest, SlowMoPriority::Highest);
        GameTime::Slow(c.game, SlowMoPriority::Game);
        EXPECT_EQ(Time::TimeScale(), c.scale);
        EXPECT_EQ(GameTime::GetTimeScale(SlowMoPriority::Game), c.game);
        // The step shrinks with the scale, so the steps per real second stay the same.
        if (c.scale > 0) {
            EXPECT_FLOAT_EQ(static_cast<float>(Step()), c.scale / 60);
        }
        // Clears both slots, so the next case doesn't start from this one's scale.
        GameTime::NormalSpeedAll();
    }
}

}  // namespace
