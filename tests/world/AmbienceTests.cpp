/*
 * Tests sounds, clouds and timed effects one component at a time, on bare engine objects. A
 * WorldHost answers the components' questions about the character and the loading state through
 * functions the tests set, so moving the character or changing an answer and then running frames
 * drives everything. The frame counts rest on 60 frames a second; effects with a delay are checked
 * on both sides of it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/AudioSourceController.h"
#include "support/EngineFixture.h"
#include "world/WorldHost.h"
#include "world/WorldObject.h"
#include "world/ambience/AmbienceAudio.h"
#include "world/ambience/SkyEffects.h"
#include "world/ambience/TimedEffects.h"

namespace {

using game::WorldHost;

class AmbienceTest : public testsupport::EngineTest {
protected:
    // The audio system is installed before any test creates a source.
    AmbienceTest() {
        engine::AudioSystem::Install(engine);
        host = Make("Host")->AddComponent<WorldHost>();
    }
    engine::AudioSource* LoopingSource(engine::Object* o) {
        auto* s = o->AddComponent<engine::AudioSource>();
        s->SetClip(std::make_shared<engine::AudioClip>("hum", std::vector<float>(44100 * 4, 0.1f)));
        // Looped, so a source that is not playing was halted by the component under test and did
        // not just run out.
        s->SetLoop(true);
        return s;
    }
    WorldHost* host = nullptr;
};

TEST_F(AmbienceTest, VolumeFollowsTheCharactersHeightDistance) {
    engine::Object* player = Make("Player");
    auto* digger = player->AddComponent<game::WorldObject>();
    host->Player = testsupport::Answer<game::WorldObject>(digger);
    host->GameReady = [] { return true; };
    engine::Object* speaker = Make("Speaker");
    engine::AudioSource* source = LoopingSource(speaker);
    speaker->AddComponent<game::VolumeByDistance>();

    struct Case {
        float characterY;  // the speaker stands at 0
        float volume;
    };
    // The fade is not symmetric: half volume is reached 5.25 above the speaker but already 2.75
    // below it, and silence at 10.5 and 5.25. Close to the speaker, 0.3 either way, the volume is
    // full.
    for (const Case& c : {Case{-5.25f, 0}, Case{-2.75f, 0.5f}, Case{0.3f, 1}, Case{-0.3f, 1},
                          Case{5.25f, 0.5f}, Case{10.5f, 0}}) {
        player->SetPosition({0, c.characterY, 0});
        Frames(1);
        EXPECT_NEAR(source->Volume(), c.volume, 1e-4f) << "character at " << c.characterY;
    }

    // Not while the game is loading.
    host->GameReady = [] { return false; };
    // At the speaker's own height the volume would be 1, so the 0 can only come from the loading
    // state.
    player->SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(source->Volume(), 0);
}

TEST_F(AmbienceTest, ControllerFadesOutPausesAndResumesWhereItStopped) {
    engine::Object* o = Make("Loop");
    engine::AudioSource* source = LoopingSource(o);
    source->SetVolume(1);
    auto* controller = o->AddComponent<game::AudioSourceController>();
    Frames(1);
    ASSERT_TRUE(source->IsPlaying());

    controller->TargetVolume = 0;
    Frames(9);  // 0.15 s: halfway down
    EXPECT_NEAR(source->Volume(), 0.5f, 0.02f);
    EXPECT_TRUE(source->IsPlaying());
    // Half the fade took 9 frames, so all of it takes about 18; these bring the total to 19.
    Frames(10);
    EXPECT_EQ(source->Volume(), 0);
    EXPECT_FALSE(source->IsPlaying());
    // Paused and not stopped, because the position has to survive until the volume rises again.
    EXPECT_TRUE(source->IsPaused());
    const float pausedAt = source->Time();
    // Makes the later comparison meaningful: a restart from 0 would lie well outside its tolerance
    // of 0.05.
    ASSERT_GT(pausedAt, 0.2f);
    // Half a second of silence. Had the source played on unheard, its time would have moved by as
    // much.
    Frames(30);

    controller->TargetVolume = 1;
    Frames(1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), pausedAt, 0.05f);
    Frames(30);
    EXPECT_EQ(source->Volume(), 1);

    // Switched off mid-fade, the volume lands on the target at once.
    controller->TargetVolume = 0;
    // Only 3 of some 18 frames, so the volume is still far from 0 when the object is switched off.
    Frames(3);
    o->SetActive(false);
    EXPECT_EQ(source->Volume(), 0);
}

TEST_F(AmbienceTest, CloudsPastTheRightEdgeDieAndCloudsAboveTheTopWrapBelow) {
    engine::Object* o = Make("Clouds");
    auto* system = o->AddComponent<engine::ParticleSystem>();
    system->Emit(3);
    auto* clouds = o->AddComponent<game::CloudParticles>();
    clouds->ParticleSystem = system;
    // A view into the system's own particles, taken after Emit, so the changes made by Wrap show
    // up in p.
    std::span<engine::Particle> p = system->MutableParticles();
    ASSERT_EQ(p.size(), 3u);
    // The view: right edge 10, top 20, bottom 0; margin 4.
    p[0].Position = {0, 25, 0};     // 1 above top + margin
    p[1].Position = {0, 22, 0};     // between top and top + margin
    p[2].Position = {14.5f, 5, 0};  // 0.5 right of right + margin
    // The limits are 14 on the right, 24 above and -4 below. The first cloud is 1 over the top
    // limit and comes back 1 under the lower one, at -5.
    clouds->Wrap(10, 20, 0);
    EXPECT_FLOAT_EQ(p[0].Position.y, -5);
    EXPECT_FLOAT_EQ(p[1].Position.y, 22);
    // A cloud dies by having its age reach its lifetime; it stays in its place in the span.
    EXPECT_GE(p[2].Age, p[2].Lifetime);
    EXPECT_LT(p[0].Age, p[0].Lifetime);
}

TEST_F(AmbienceTest, HideInSomeSecHidesOnTheFirstFrameAfterItsTime) {
    struct Case {
        float timeToHide;
        int framesBeforeHide;
    };
    // 0.51 s are 30.6 frames, so frame 31 is the first one past it. A time of 0 still takes one
    // frame.
    for (const Case& c : {Case{0, 1}, Case{0.51f, 31}}) {
        engine::Object* o = Make("Hider");
        auto* animator = o->AddComponent<engine::Animator>();
        animator->SetController(engine::AnimatorController::Builder("hider").Bool("Hide").Done());
        auto* hider = o->AddComponent<game::HideInSomeSec>();
        hider->timeToHide = c.timeToHide;
        // Stops one frame short, so hiding too early fails as well as hiding too late.
        Frames(c.framesBeforeHide - 1);
        EXPECT_FALSE(animator->GetBool("Hide")) << c.timeToHide;
        Frames(1);
        EXPECT_TRUE(animator->GetBool("Hide")) << c.timeToHide;
    }
}

TEST_F(AmbienceTest, DelayedAnimationSpringsOnceWhenTheCharacterReachesItsSection) {
    auto* player = Make("Player")->AddComponent<game::WorldObject>();
    host->Player = testsupport::Answer<game::WorldObject>(player);
    player->Coord = {1, 0, 0};
    engine::Object* trap = Make("Trap");
    auto* block = trap->AddComponent<game::WorldObject>();
    block->Coord = {2, 3, 4};
    engine::Object* skewer = Make("Skewer", trap);
    auto* delayed = trap->AddComponent<game::DelayedAnimation>();
    delayed->WO = block;
    delayed->FlashSkewer = skewer;
    Frames(5);
    EXPECT_FALSE(skewer->ActiveSelf());
    EXPECT_FALSE(delayed->routine.IsRunning());

    // The first number of a Coord is the section. The other two still differ from the trap's 3 and
    // 4, so reaching the section is enough.
    player->Coord = {2, 0, 0};
    Frames(2);
    EXPECT_TRUE(delayed->routine.IsRunning());
    Frames(100);  // past the longest delay
    EXPECT_TRUE(skewer->ActiveSelf());
    // Hidden by hand, so that a second spring would show.
    skewer->SetActive(false);
    Frames(100);
    EXPECT_FALSE(skewer->ActiveSelf()) << "the trap springs only once";
}

}  // namespace
