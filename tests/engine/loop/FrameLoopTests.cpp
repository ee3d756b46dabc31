#include <gtest/gtest.h>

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
    EXPECT_FALSE(bad->scene->IsValid());
    EXPECT_EQ(engine.Scenes().GetSceneByName("Nowhere"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Nowhere"));

    Ref<Object> inLevel = op->scene->GetRootObjects()[0];
    auto unload = engine.Scenes().UnloadAsync(op->scene);
    Frames(1);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(op->scene->IsValid());
    EXPECT_FALSE(inLevel);
}

TEST_F(FrameLoopTest, SingleLoadKeepsObjectsMarkedToSurvive) {
    engine.Scenes().Register("A", [](Scene&) { Object::Create("a"); });
    engine.Scenes().Register("B", [](Scene&) { Object::Create("b"); });
    Scene* a = engine.Scenes().LoadNow("A");
    Ref<Object> kept = Object::Create("kept");
    engine.Scenes().DontDestroyOnLoad(kept.Get());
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
            for (int i = 0; i < 8; ++i)
                Engine::Current().AddSystem(std::make_unique<Late>());
        }
    };
    engine.AddSystem(std::make_unique<Installer>());
    auto* first = engine.AddSystem(std::make_unique<Late>());
    Frames(1);
    EXPECT_EQ(first->frames, 1);
}

}  // namespace
