/*
 * Plays cutscene events on a timeline and checks what they do to a label, the game camera and the
 * world's overlay, both while they run and after they end or are stopped. A test adds an event to
 * the fixture's current timeline, plays it, runs frames for part of its length, and looks at the
 * object the event drives. How an event lets go matters as much as its effect: a cutscene cut
 * short must not leave half a text, a running sound, a held camera or a storm over the world. The
 * tag handling and the zero-length case are tested by direct calls, without a timeline.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
#include "game/GameCamera.h"
#include "support/EngineFixture.h"
#include "ui/CutsceneEvents.h"
#include "ui/Gui.h"
#include "ui/GuiHost.h"
#include "world/WorldCustomizer.h"
#include "world/WorldHost.h"

using engine::Vector3;

namespace {

class CutsceneEventsTest : public testsupport::EngineTest {
protected:
    // The typing sound reaches the event only through the Gui component's TextLoop, so the Gui has
    // to exist before a typing event plays.
    CutsceneEventsTest() {
        engine::AnimationSystem::Install(engine);
        engine::AudioSystem::Install(engine);
        auto* gui = Make("Gui")->AddComponent<game::Gui>();
        typing = Make("TextLoop", &gui->Owner())->AddComponent<engine::AudioSource>();
        typing->SetClip(std::make_shared<engine::AudioClip>(engine::AudioClip::Noise("Typing", 5)));
        gui->TextLoop = typing;
        timeline = Make("Sequence")->AddComponent<engine::Timeline>();
    }
    // The timeline owns the event; the returned pointer is only for setting it up and lives no
    // longer than the timeline. The cast is sound because AddEvent hands back the very object made
    // here as an E. It adds to whatever timeline points at now, so a test that needs a new
    // sequence replaces that member first.
    template <typename E>
    E* Add(float start, float length, engine::Object* owner) {
        auto& event = timeline->AddEvent(std::make_unique<E>(start, length));
        event.SetOwner(owner);
        return static_cast<E*>(&event);
    }
    // Runs 60 frames to the second and drops any part of a frame, so 0.5 gives 30 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60)); }

    engine::AudioSource* typing = nullptr;
    engine::Timeline* timeline = nullptr;
};

TEST(TypedTextTest, NeverShowsPartOfAMarkupTag) {
    const std::string text = "Go <b>now</b>!";
    struct Case {
        int count;
        const char* shown;
    };
    // The count is of raw characters, tags included. Counts 4 and 5 end inside "<b>", so the text
    // falls back to "Go "; 6 takes in the closing bracket and the whole tag appears. In the same
    // way 10 and 12 end inside "</b>" and stop at "now". A negative count gives nothing and one
    // past the end gives the whole text.
    for (const Case c : {Case{-1, ""}, Case{3, "Go "}, Case{4, "Go "}, Case{5, "Go "}, Case{6, "Go <b>"},
                         Case{8, "Go <b>no"}, Case{10, "Go <b>now"}, Case{12, "Go <b>now"},
                         Case{13, "Go <b>now</b>"}, Case{99, "Go <b>now</b>!"}}) {
        EXPECT_EQ(game::FTypeTextMeshEvent::Typed(text, c.count), c.shown) << c.count;
    }
}

TEST_F(CutsceneEventsTest, TypingStoppedHalfwayShowsTheWholeTextAndSilencesTheSound) {
    auto* label = Make("Label")->AddComponent<engine::TextRenderer>();
    label->SetText("Hello there");
    Add<game::FTypeTextMeshEvent>(0, 1, &label->Owner());
    timeline->SetLength(120);
    timeline->Play();
    // Half of a one-second event types about 5 of the 11 characters; the bounds of 4 to 7 leave
    // room for a few frames either way.
    Seconds(0.5f);
    EXPECT_LT(label->Text().size(), 8u);
    EXPECT_GT(label->Text().size(), 3u);
    EXPECT_TRUE(typing->IsPlaying());
    timeline->Stop();
    EXPECT_EQ(label->Text(), "Hello there");
    EXPECT_FALSE(typing->IsPlaying());
}

// An event of no length has typed everything at its first update, rather than dividing by zero.
TEST_F(CutsceneEventsTest, AZeroLengthTypingEventShowsTheWholeText) {
    // Makes the event's two steps callable from the test, which runs them by hand in the order a
    // timeline would: the trigger first, then the update.
    struct Probe : game::FTypeTextMeshEvent {
        using FTypeTextMeshEvent::FTypeTextMeshEvent;
        using FTypeTextMeshEvent::OnTrigger;
        using FTypeTextMeshEvent::OnUpdate;
    };
    auto* label = Make("Label")->AddComponent<engine::TextRenderer>();
    label->SetText("Now!");
    Probe probe(0, 0);
    probe.SetOwner(&label->Owner());
    probe.OnTrigger(0);
    probe.OnUpdate(0);
    EXPECT_EQ(label->Text(), "Now!");
}

TEST_F(CutsceneEventsTest, TheCameraFrameSnapsOrGlidesAndLetsGoAfterwards) {
    for (bool jump : {true, false}) {
        engine::Object* rigObject = Make("Rig");
        auto* rig = rigObject->AddComponent<game::GameCamera>();
        auto* camera = Make("Camera", rigObject)->AddComponent<engine::Camera>();
        rig->Camera = camera;
        rig->Target = Make("Character");
        auto* host = Make("GuiHost")->AddComponent<game::GuiHost>();
        host->GameCamera = [camera] { return camera; };
        engine::Object* area = Make("Frame");
        area->SetPosition({0, -30, 0});
        area->AddComponent<engine::BoxCollider2D>()->Size = {8, 8};
        // Replaces the fixture's timeline, because Add works on that member and the scene is
        // cleared at the end of each pass.
        timeline = Make("Sequence")->AddComponent<engine::Timeline>();
        Add<game::FCameraFrameEvent>(0, 1, area)->JumpToFrame = jump;
        timeline->SetLength(120);
        Frames(1);
        timeline->Play();
        Frames(2);
        ASSERT_EQ(rig->TargetFrame.Get(), area->GetComponent<engine::Collider2D>());
        const float y = rigObject->Position().y;
        // Two frames in, a jump must already stand at the frame's y of -30, while a glide must
        // have left 0 without having arrived.
        if (jump) {
            EXPECT_NEAR(y, -30, 0.5f) << "snapped onto the frame";
        } else {
            EXPECT_LT(y, 0) << "on its way";
            EXPECT_GT(y, -29) << "but not there at once";
        }
        // Carries the one-second event past its end, where it has to release the camera.
        Seconds(1.2f);
        EXPECT_FALSE(rig->TargetFrame) << "the camera follows the character again";
        // Clears the rig and the host, so the second pass does not meet those of the first.
        engine.Scenes().DestroyAll();
        Frames(1);
    }
}

// The overlay follows its curve across the event; played through or stopped halfway, the event leaves
// an empty overlay keyframe behind, the strength standing where the curve had it.
TEST_F(CutsceneEventsTest, WorldTexturesFollowTheirCurveAndLeaveAnEmptyOverlay) {
    // Both passes share this customizer: the second starts with the empty keyframe and the 0.8
    // left by the first, and has to set both anew.
    auto* day = Make("DayCycle")->AddComponent<game::WorldCustomizer>();
    Make("WorldHost")->AddComponent<game::WorldHost>()->Customizer = [day] { return day; };
    game::WorldKeyframe storm;
    storm.Palette = std::make_shared<engine::Texture>("Storm", 4, 4);
    for (bool stopped : {false, true}) {
        timeline = Make("Sequence")->AddComponent<engine::Timeline>();
        auto* event = Add<game::FWorldTexturesEvent>(0, 2, nullptr);
        event->Keyframe = storm;
        // Curve time runs from 0 to 1 over the event, not in seconds: one second into a two-second
        // event is 0.5, and the value there is 0.4. Read in seconds it would already be 0.8.
        event->Curve = engine::AnimationCurve::Linear(0, 0, 1, 0.8f);
        timeline->SetLength(120);
        timeline->Play();
        Seconds(1);
        ASSERT_TRUE(day->CustomKeyframe);
        EXPECT_EQ(day->CustomKeyframe->Palette, storm.Palette);
        EXPECT_NEAR(day->CustomKeyframeAlpha, 0.4f, 0.03f);
        if (stopped) {
            timeline->Stop();
        } else {
            Seconds(1.2f);
        }
        // The keyframe itself stays set and only its palette goes.
        ASSERT_TRUE(day->CustomKeyframe) << stopped;
        EXPECT_FALSE(day->CustomKeyframe->Palette) << "the overlay is emptied, stopped: " << stopped;
        EXPECT_NEAR(day->CustomKeyframeAlpha, stopped ? 0.4f : 0.8f, 0.03f);
    }
}

}  // namespace
