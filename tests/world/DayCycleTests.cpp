/*
 * Drives a WorldCustomizer frame by frame and checks how the day moves and what it draws. The
 * fixture wires it to a WorldHost whose answers read the flags ready and low, so a test can switch
 * to loading or low performance between two frames. The cycle value picks weights for four
 * keyframes on a ring, and the resulting blends are observed as blit passes of the render system.
 * The last test follows a PropertyCustomizer, which applies itself when the host's current cycle
 * changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "game/SaveGame.h"
#include "support/EngineFixture.h"
#include "world/PropertyCustomizer.h"
#include "world/WorldCustomizer.h"
#include "world/WorldHost.h"

namespace {

using game::WorldCustomizer;
using game::WorldKeyframe;

std::shared_ptr<engine::Texture> Picture(const char* name) {
    return std::make_shared<engine::Texture>(name, 4, 1);
}

class DayCycleTest : public testsupport::EngineTest {
protected:
    DayCycleTest() : render(engine::RenderSystem::Install(engine)) {
        host = Make("Host")->AddComponent<game::WorldHost>();
        host->GameReady = [this] { return ready; };
        host->LowPerformance = [this] { return low; };
        day = Make("Day")->AddComponent<WorldCustomizer>();
        host->Customizer = testsupport::Answer<WorldCustomizer>(day);
        // Four keyframes make a ring of length 4, which the factor and wrap-around numbers in the
        // tests rely on.
        for (int i = 0; i < 4; ++i)
            day->DayKeyframes.push_back(
                {Picture("palette"), Picture("sky"), Picture("lights"), Picture("stars")});
        // The one-letter texture names are what BlendedTargets reports, so the expected sets in
        // the blend test must use the same letters.
        day->PaletteTarget =
            std::make_shared<engine::RenderTexture>(4, 1, 0, engine::RenderTextureFormat::ARGB32, "P");
        day->SkyGradientTarget =
            std::make_shared<engine::RenderTexture>(4, 1, 0, engine::RenderTextureFormat::ARGB32, "S");
        day->LightsSkyTarget =
            std::make_shared<engine::RenderTexture>(4, 1, 0, engine::RenderTextureFormat::ARGB32, "L");
        day->StarsGradientTarget =
            std::make_shared<engine::RenderTexture>(4, 1, 0, engine::RenderTextureFormat::ARGB32, "G");
        // With the tutorial unfinished the cycle is held in place, so the fixture marks it as
        // done. SaveGame is a shared instance, which is why the destructor puts the flag back for
        // the tests that follow.
        game::SaveGame::Instance().SetTutorialComplete(true);
    }
    ~DayCycleTest() override { game::SaveGame::Instance().SetTutorialComplete(false); }

    // The targets the blits of the last frame wrote, by name.
    std::multiset<std::string> BlendedTargets() const {
        // A multiset keeps duplicates, so a target that is blended twice shows up as a wrong count
        // instead of being hidden.
        std::multiset<std::string> names;
        for (int i = 0; i < render.PassCount(); ++i) {
            const engine::DrawList& pass = render.Pass(i);
            if (pass.Kind == engine::PassKind::Blit && pass.Target()) names.insert(pass.Target()->Name());
        }
        return names;
    }

    engine::RenderSystem& render;
    game::WorldHost* host = nullptr;
    WorldCustomizer* day = nullptr;
    bool ready = true;
    bool low = false;
};

TEST_F(DayCycleTest, KeyframeFactorsFollowTheCurveAroundTheRing) {
    struct Case {
        float t;
        int keyframe;
        float factor;
    };
    // With the default curve a keyframe weighs 1 minus its distance on the ring. 3.75 is 0.25
    // short of 4, which is keyframe 0 again, so that one gets 0.75. 5.25 wraps to 1.25 and -0.25
    // to 3.75.
    for (const Case& c : {Case{2.0f, 2, 1}, Case{2.0f, 3, 0}, Case{2.5f, 2, 0.5f}, Case{2.5f, 3, 0.5f},
                          Case{2.6f, 2, 0.4f}, Case{2.6f, 3, 0.6f}, Case{2.6f, 0, 0}, Case{3.75f, 0, 0.75f},
                          Case{5.25f, 1, 0.75f}, Case{5.25f, 2, 0.25f}, Case{-0.25f, 3, 0.25f}}) {
        EXPECT_NEAR(day->KeyframeFactor(c.t, c.keyframe), c.factor, 1e-5f)
            << c.t << " keyframe " << c.keyframe;
    }
    day->DayCycle = 2.5f;
    EXPECT_TRUE(day->IsDay());
    day->DayCycle = 2.6f;
    EXPECT_FALSE(day->IsDay());

    // The curve shapes the fraction: a step curve jumps straight to the next keyframe.
    day->Curve = engine::AnimationCurve::Constant(0, 1, 1);
    EXPECT_FLOAT_EQ(day->KeyframeFactor(2.1f, 3), 1);
    // Without keyframes there is no ring to wrap around, so the factor must come out as 0 and the
    // time must not count as day.
    day->DayKeyframes.clear();
    EXPECT_EQ(day->KeyframeFactor(2.1f, 2), 0);
    EXPECT_FALSE(day->IsDay());
}

TEST_F(DayCycleTest, TheCycleHoldsUntilTheTutorialIsDoneAndRunsOnGameTimeInPlay) {
    game::SaveGame::Instance().SetTutorialComplete(false);
    // An arbitrary value well off 0.2, to show that an unfinished tutorial pins the cycle there
    // instead of just stopping it.
    day->DayCycle = 13;
    Frames(10);
    EXPECT_FLOAT_EQ(day->DayCycle, 0.2f);

    game::SaveGame::Instance().SetTutorialComplete(true);
    day->DayCycleSpeed = 0.5f;
    day->LoadingCycleSpeed = 2;
    // 60 frames are one second of game time, so a speed of 0.5 adds 0.5 to the pinned 0.2.
    Frames(60);
    EXPECT_NEAR(day->DayCycle, 0.7f, 1e-3f);

    // Paused: game time stands still, and so does the day.
    engine::Time::SetTimeScale(0);
    Frames(60);
    EXPECT_NEAR(day->DayCycle, 0.7f, 1e-3f);
    // Loading: real time drives it at the loading speed.
    ready = false;
    // Half a second at the loading speed of 2 adds 1, although the time scale is still 0.
    Frames(30);
    EXPECT_NEAR(day->DayCycle, 1.7f, 1e-3f);
    // The time scale is static state, so it is put back to normal before the test ends.
    engine::Time::SetTimeScale(1);
}

TEST_F(DayCycleTest, BlendsAreSpreadOverThreeFramesExceptWhileLoading) {
    // Each frame's blits are read right after that frame, because the render system reports the
    // passes of the latest one.
    std::vector<std::multiset<std::string>> frames;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        frames.push_back(BlendedTargets());
    }
    std::multiset<std::string> all;
    for (const auto& f : frames) {
        EXPECT_LE(f.size(), 2u);
        all.insert(f.begin(), f.end());
    }
    // Over three frames each of the four targets is written exactly once, whichever frame it falls
    // in.
    EXPECT_EQ(all, (std::multiset<std::string>{"G", "L", "P", "S"}));

    ready = false;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_EQ(BlendedTargets().count("S"), 1u);
        EXPECT_EQ(BlendedTargets().count("G"), 1u);
    }
}

TEST_F(DayCycleTest, TheOverlayBlendsOnlyTheTexturesItHasWhileItShows) {
    // Overlay blends go to temporary textures while the regular day blends write the named
    // targets, so the temporary flag tells them apart.
    auto overlayBlits = [this] {
        int n = 0;
        for (int i = 0; i < render.PassCount(); ++i) {
            const engine::DrawList& pass = render.Pass(i);
            if (pass.Kind == engine::PassKind::Blit && pass.Target() && pass.Target()->IsTemporary()) ++n;
        }
        return n;
    };
    WorldKeyframe storm;
    storm.SkyGradient = Picture("storm sky");
    day->CustomKeyframe = storm;
    day->CustomKeyframeAlpha = 0;
    Frames(3);
    EXPECT_EQ(overlayBlits(), 0);

    day->CustomKeyframeAlpha = 0.5f;
    Frames(1);
    EXPECT_EQ(overlayBlits(), 1) << "one temporary blend for the sky, the only texture set";

    // A custom keyframe without textures has nothing to blend, even though its alpha is still 0.5.
    day->CustomKeyframe = WorldKeyframe{};
    Frames(1);
    EXPECT_EQ(overlayBlits(), 0);

    day->CustomKeyframe = storm;
    low = true;
    Frames(1);
    EXPECT_EQ(overlayBlits(), 0);
}

class CountingCustomizer : public game::PropertyCustomizer {
public:
    int applied = 0;
    void Apply() override { ++applied; }
};

TEST_F(DayCycleTest, APropertyCustomizerAppliesOnEverySwitchOnAndWhenTheCycleChanges) {
    engine::Object* o = Make("Light camera");
    auto* c = o->AddComponent<CountingCustomizer>();
    Frames(1);
    // Start-up may apply more than once, so the later checks count from this value instead of from
    // a fixed number.
    const int afterStart = c->applied;
    EXPECT_GE(afterStart, 1);
    EXPECT_EQ(c->customizer.Get(), day);

    c->Customize();
    EXPECT_EQ(c->applied, afterStart) << "the same cycle is not applied twice";

    o->SetActive(false);
    EXPECT_TRUE(game::PropertyCustomizer::Registered().empty());
    o->SetActive(true);
    // No frame runs in between, so the application must happen during SetActive itself.
    EXPECT_EQ(c->applied, afterStart + 1) << "switched on again, it forgets and applies once";

    auto* other = Make("Night")->AddComponent<WorldCustomizer>();
    // Changing the host's answer alone notifies nobody in this test. CustomizeAll makes the
    // registered customizers compare their remembered cycle with the new one.
    host->Customizer = testsupport::Answer<WorldCustomizer>(other);
    game::PropertyCustomizer::CustomizeAll();
    EXPECT_EQ(c->applied, afterStart + 2);
    EXPECT_EQ(c->customizer.Get(), other);
}

}  // namespace
