/*
 * Tests what one turn of the engine's frame loop does: how many physics steps it takes, how time
 * is capped and scaled, when scene loads and app events take effect, and how long the logic took.
 * The pattern is to ask for something, check that nothing has happened yet, run a frame and check
 * again, because loads, unloads and app events wait for the loop. Time and object creation go
 * through static calls, so tests that need a clean start build their own engine first.
 */
#include <gtest/gtest.h>

#include "engine/loop/FrameTimes.h"
#include "engine/loop/Time.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct StepCounter : Component {
    int steps = 0;
    void OnPhysicsTick() override { ++steps; }
};

class FrameLoopTest : public testsupport::EngineTest {};

TEST_F(FrameLoopTest, PhysicsStepsPerFrameFollowTheTimeScale) {
    struct Case {
        float scale;
        float fixed;
        int frames;
        int expected;
    };
    // Slow motion sets the scale and the step together, so the step count per frame stays the same.
    for (const Case& c :
         {Case{1, 1 / 60.0f, 60, 60}, Case{0.1f, 0.1f / 60, 60, 60}, Case{0.1f, 1 / 60.0f, 60, 6},
          Case{0, 1 / 60.0f, 60, 0}, Case{1, 1 / 30.0f, 60, 30}}) {
        // Comes before the object and the time settings, which are made through static calls that
        // name no engine.
        Engine fresh(std::make_unique<HeadlessBackend>());
        auto* counter = Object::Create()->AddComponent<StepCounter>();
        Time::SetTimeScale(c.scale);
        Time::SetFixedDeltaTime(c.fixed);
        fresh.RunFrames(c.frames);
        EXPECT_EQ(counter->steps, c.expected) << "scale " << c.scale << " step " << c.fixed;
    }
}

TEST_F(FrameLoopTest, RealDeltaIsCappedAndScaled) {
    Time::SetTimeScale(0.5f);
    Frames(1, 2.0);
    // A 2 second frame counts as a third of a second, and the scale of 0.5 is applied after that
    // cap, giving 1/6. The real-time clock still advances by the full 2 seconds.
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 6.0f);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.0, 1e-9);
    EXPECT_EQ(Time::FrameCount(), 1);
}

TEST_F(FrameLoopTest, AdditiveLoadCompletesNextFrameAndUnknownSceneIsInvalid) {
    int built = 0;
    engine.Scenes().Register("Level", [&](Scene&) {
        ++built;
        Object::Create("in-level");
    });
    auto op = engine.Scenes().LoadAdditive("Level");
    EXPECT_FALSE(op->IsDone());
    // The builder runs inside the next frame, not inside the call that asks for the load.
    EXPECT_EQ(built, 0);
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    ASSERT_NE(op->scene, nullptr);
    EXPECT_TRUE(op->scene->IsValid());
    ASSERT_EQ(op->scene->GetRootObjects().size(), 1u);
    EXPECT_EQ(op->scene->GetRootObjects()[0]->Name(), "in-level");

    auto bad = engine.Scenes().LoadAdditive("Nowhere");
    Frames(1);
    EXPECT_TRUE(bad->IsDone());
    // A failed load still finishes and still hands out a scene object, so callers have to ask
    // IsValid rather than test for null.
    EXPECT_FALSE(bad->scene->IsValid());
    EXPECT_EQ(engine.Scenes().GetSceneByName("Nowhere"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Nowhere"));

    Ref<Object> inLevel = op->scene->GetRootObjects()[0];
    auto unload = engine.Scenes().UnloadAsync(op->scene);
    Frames(1);
    EXPECT_TRUE(unload->IsDone());
    // The operation's scene can still be asked after the unload and then reports itself invalid,
    // while references to its objects read as empty.
    EXPECT_FALSE(op->scene->IsValid());
    EXPECT_FALSE(inLevel);
}

TEST_F(FrameLoopTest, SingleLoadKeepsObjectsMarkedToSurvive) {
    engine.Scenes().Register("A", [](Scene&) { Object::Create("a"); });
    engine.Scenes().Register("B", [](Scene&) { Object::Create("b"); });
    Scene* a = engine.Scenes().LoadNow("A");
    Ref<Object> kept = Object::Create("kept");
    engine.Scenes().DontDestroyOnLoad(kept.Get());
    // Taken before the second load, because afterwards the object can no longer be reached through
    // its scene.
    Ref<Object> lost = a->GetRootObjects()[0];
    engine.Scenes().LoadNow("B", LoadSceneMode::Single);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(lost);
}

TEST_F(FrameLoopTest, AppEventsReachActiveComponents) {
    struct Listener : Component {
        std::vector<std::string> seen;
        void OnAppPaused(bool p) override { seen.push_back(p ? "paused" : "resumed"); }
        void OnAppFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnBackRequested() override { seen.push_back("back"); }
    };
    auto* l = Make()->AddComponent<Listener>();
    engine.InjectAppPause(true);
    engine.InjectAppFocus(false);
    engine.InjectBackRequest();
    EXPECT_TRUE(l->seen.empty()) << "delivered at the next input pump";
    Frames(1);
    // The three kinds of event share one order, the one in which they were injected.
    EXPECT_EQ(l->seen, (std::vector<std::string>{"paused", "blur", "back"}));
    EXPECT_TRUE(engine.IsPaused());
}

}  // namespace

namespace {

TEST_F(FrameLoopTest, ASystemMayInstallAnotherDuringItsHook) {
    struct Late : EngineSystem {
        int frames = 0;
        void OnAnimate() override { ++frames; }
    };
    struct Installer : EngineSystem {
        void OnPhysicsStep() override {
            // Adding eight at once, while the engine is calling its systems, makes it likely that
            // whatever holds them has to grow during the walk.
            for (int i = 0; i < 8; ++i)
                Engine::Current().AddSystem(std::make_unique<Late>());
        }
    };
    engine.AddSystem(std::make_unique<Installer>());
    auto* first = engine.AddSystem(std::make_unique<Late>());
    Frames(1);
    // The system added beforehand is still called exactly once, and its pointer is still good
    // after the list has grown.
    EXPECT_EQ(first->frames, 1);
}

}  // namespace

namespace {

TEST(FrameTimesTest, PercentilesAndTheWorstFrame) {
    struct Case {
        std::vector<double> ms;
        size_t capacity;
        engine::FrameTimeSummary expected;
    } cases[] = {
        {{}, 8, {0, 0, 0, 0, 0}},
        {{2.0}, 8, {1, 2.0, 2.0, 2.0, 1}},
        // Frames 1..4: the middle rank is the second, the 99th percentile the largest.
        {{4.0, 1.0, 3.0, 2.0}, 8, {4, 2.0, 4.0, 4.0, 1}},
        // Only the last three frames are kept: frame 1's 9 ms has made room.
        {{9.0, 1.0, 5.0, 2.0}, 3, {3, 2.0, 5.0, 5.0, 3}},
    };
    for (const Case& c : cases) {
        engine::FrameTimes times(c.capacity);
        long long frame = 0;
        for (double ms : c.ms)
            times.Add(++frame, ms);
        const engine::FrameTimeSummary s = times.Summary();
        SCOPED_TRACE(testing::Message() << c.ms.size() << " frames, capacity " << c.capacity);
        EXPECT_EQ(s.Frames, c.expected.Frames);
        EXPECT_DOUBLE_EQ(s.P50, c.expected.P50);
        EXPECT_DOUBLE_EQ(s.P99, c.expected.P99);
        EXPECT_DOUBLE_EQ(s.Max, c.expected.Max);
        EXPECT_EQ(s.MaxFrame, c.expected.MaxFrame);
    }
}

// Busy for that many milliseconds of the thread's processor time.
void Spin(double ms) {
    // Measured in processor time, so time during which the thread is not scheduled does not
    // shorten the work.
    const double start = engine::ThreadCpuMilliseconds();
    while (engine::ThreadCpuMilliseconds() - start < ms) {
    }
}
// Drawing costs 40 ms a frame, frame 3's tick 10 ms: the logic time counts the tick, not the drawing.
struct SlowDrawing : engine::HeadlessBackend {
    void Render(engine::Engine&) override { Spin(40); }
};
struct SlowThirdTick : engine::Component {
    void OnTick() override {
        if (engine::Time::FrameCount() == 3) Spin(10);
    }
};

TEST(FrameTimesTest, LogicTimeLeavesTheDrawingOut) {
    engine::Engine e(std::make_unique<SlowDrawing>());
    engine::Object::Create()->AddComponent<SlowThirdTick>();
    e.RunFrames(5);
    const engine::FrameTimeSummary s = e.LogicTimes().Summary();
    EXPECT_EQ(s.Frames, 5);
    EXPECT_EQ(s.MaxFrame, 3);
    EXPECT_GE(s.Max, 10.0);
    // One drawing alone costs 40 ms, so staying below that shows none was counted. The median
    // stays under 10 because just one of the five ticks is slow.
    EXPECT_LT(s.Max, 40.0);
    EXPECT_LT(s.P50, 10.0);
}

}  // namespace
