/*
 * Writes values through property paths and reads them back from the objects, then plays clips and
 * checks position, play state and the lines the probe collects. The clip fixture puts the probe
 * and the animation on one object, so tracks with an empty path move that object and clip events
 * reach the probe beside them. Playback time moves only through Frames, at 1/60 s each, so every
 * expected position follows from a frame count.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AnimTestProbe.h"
#include "engine/anim/LegacyAnimation.h"
#include "support/EngineFixture.h"

using namespace engine;
using animtest::Probe;

namespace {

// Property binding, shared by clips and timelines.

class AnimationBindingTest : public testsupport::EngineTest {};

TEST_F(AnimationBindingTest, BuiltInAndComponentPropertiesByPath) {
    Object* root = Make("root");
    Object* body = Make("Body", root);
    Object* head = Make("Head", body);
    auto* probe = head->AddComponent<Probe>();
    Object* tail = Make("Tail", root);

    struct Case {
        const char* path;
        const char* property;
        float value;
        std::function<float()> read;
    };
    const Case cases[] = {
        {"", "position.y", 2, [&] { return root->LocalPosition().y; }},
        {"Body", "scale.x", 3, [&] { return body->LocalScale().x; }},
        {"Body/Head", "rotation.z", 90, [&] { return head->LocalEulerAngles().z; }},
        {"Body/Head", "euler.z", 45, [&] { return head->LocalEulerAngles().z; }},
        {"Body/Head", "color.a", 0.25f, [&] { return probe->alpha; }},
        {"Body/Head", "material._CutVal", 0.75f, [&] { return probe->cut; }},
        {"Tail", "active", 0, [&] { return tail->ActiveSelf() ? 1.0f : 0.0f; }},
    };
    for (const auto& c : cases) {
        // Paths are resolved from the object given here, so an empty path means root itself and
        // "Body/Head" goes down two levels.
        PropertyBinding b(*root, {c.path, c.property});
        EXPECT_TRUE(b.Set(c.value)) << c.path << " " << c.property;
        // The value is read from the object first, so a binding that merely remembered what it was
        // given would not pass.
        EXPECT_NEAR(c.read(), c.value, 1e-3f) << c.path << " " << c.property;
        // No case writes -1, so a Get that reports success without filling the value fails the
        // comparison below.
        float back = -1;
        EXPECT_TRUE(b.Get(back));
        EXPECT_NEAR(back, c.value, 1e-3f) << c.path << " " << c.property;
    }

    PropertyBinding up(*body, {"../Tail", "position.x"});
    EXPECT_TRUE(up.Set(5));
    EXPECT_EQ(tail->LocalPosition().x, 5) << "../ climbs to the parent";

    PropertyBinding missing(*root, {"Nope", "position.x"});
    EXPECT_FALSE(missing.Valid());
    EXPECT_FALSE(missing.Set(1));
    // The probe that takes color.a sits on Head, a child of Body, so this also shows that a
    // binding does not search further down than its path.
    PropertyBinding unknown(*root, {"Body", "color.a"});
    EXPECT_FALSE(unknown.Set(1)) << "no component of Body takes it";
}

TEST_F(AnimationBindingTest, ACachedTargetThatDiesReadsAsMissing) {
    Object* root = Make("root");
    Object* body = Make("Body", root);
    PropertyBinding b(*root, {"Body", "position.x"});
    // The binding must notice that its target has gone, even though no frame runs between the
    // destruction and the write.
    DestroyImmediate(body);
    EXPECT_FALSE(b.Set(1));
    Object* again = Make("Body", root);
    // Rebind looks the path up again from root and must land on the new object that now carries
    // the name.
    b.Rebind(*root);
    EXPECT_TRUE(b.Set(1));
    EXPECT_EQ(again->LocalPosition().x, 1);
}

// Legacy clips.

class LegacyAnimationTest : public testsupport::EngineTest {
protected:
    LegacyAnimationTest() {
        object = Make("bird");
        probe = object->AddComponent<Probe>();
        animation = object->AddComponent<LegacyAnimation>();
        // The clip moves x by 10 in 1 s, so x is ten times the play time and grows by 1/6 a frame.
        // The event sits at frame 30.
        animation->AddClip(AnimationClip::Builder("fly")
                               .Position("", {{0, {0, 0, 0}}, {1, {10, 0, 0}}})
                               .Event(0.5f, "Ping")
                               .Done());
        // One cycle lasts 0.5 s, in which scale.y goes from 1 to 2.
        animation->AddClip(
            AnimationClip::Builder("flap").Loop().Float("", "scale.y", {{0, 1}, {0.5f, 2}}).Done());
    }
    float X() const { return object->LocalPosition().x; }

    Object* object;
    Probe* probe;
    LegacyAnimation* animation;
};

TEST_F(LegacyAnimationTest, PlayRunsTheClipToItsEndAndStops) {
    EXPECT_TRUE(animation->Play("fly"));
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_TRUE(animation->IsPlaying("fly"));
    // One frame more than the event needs, so the check does not hang on how 0.5 s rounds.
    Frames(31);
    EXPECT_NEAR(X(), 31 / 6.0f, 0.01f);
    EXPECT_EQ(probe->lines, std::vector<std::string>{"op:Ping"});
    // 71 frames in all, about 1.18 s, which is past the end of the 1 s clip.
    Frames(40);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(X(), 10) << "keeps the last values";
    EXPECT_EQ(probe->lines.size(), 1u);
}

TEST_F(LegacyAnimationTest, StopFreezesAndUnknownClipIsRefused) {
    animation->Play("fly");
    Frames(15);
    animation->Stop();
    float x = X();
    Frames(15);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(X(), x);

    EXPECT_FALSE(animation->Play("swim"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animation on 'bird' has no clip 'swim'"));
    // A refused Play leaves the current clip as it was, though that clip is stopped.
    EXPECT_EQ(animation->CurrentClip(), "fly");
}

TEST_F(LegacyAnimationTest, SampleAppliesWithoutPlayingOrFiringEvents) {
    animation->Sample("fly", 0.75f);
    EXPECT_FLOAT_EQ(X(), 7.5f);
    EXPECT_FALSE(animation->IsPlaying());
    // Frames run here to show that sampling started nothing: x would move on from 7.5, and the
    // event at 0.5 s would be heard.
    Frames(5);
    EXPECT_FLOAT_EQ(X(), 7.5f);
    EXPECT_TRUE(probe->lines.empty());
    // 0.75 s in a cycle of 0.5 s is 0.25 s, half way from 1 to 2.
    animation->Sample("flap", 0.75f);
    EXPECT_NEAR(object->LocalScale().y, 1.5f, 1e-4f) << "a looping clip wraps";
}

TEST_F(LegacyAnimationTest, WrapModesDecideWhatHappensPastTheEnd) {
    struct Case {
        AnimationWrapMode mode;
        float x;  // after 1.25 s of a 1 s clip walking x to 10
        bool playing;
    };
    // At 1.25 s, Loop is 0.25 s into its second pass (x 2.5), and PingPong has come back 0.25 s
    // from the end (x 7.5). ClampForever holds the end but still counts as playing. Default ends
    // like Once here, as the clip was built without Loop.
    const Case cases[] = {
        {AnimationWrapMode::Default, 10, false},     {AnimationWrapMode::Once, 10, false},
        {AnimationWrapMode::Loop, 2.5f, true},       {AnimationWrapMode::PingPong, 7.5f, true},
        {AnimationWrapMode::ClampForever, 10, true},
    };
    for (const auto& c : cases) {
        animation->WrapMode = c.mode;
        // The Loop case leaves the clip playing, so Play must also start it over: going on from
        // there, PingPong would reach 2.5 s and x 5, not 7.5.
        animation->Play("fly");
        Frames(75);
        EXPECT_NEAR(X(), c.x, 0.05f) << static_cast<int>(c.mode);
        EXPECT_EQ(animation->IsPlaying(), c.playing) << static_cast<int>(c.mode);
    }
}

TEST_F(LegacyAnimationTest, LoopingClipFiresItsEventEachCycle) {
    animation->WrapMode = AnimationWrapMode::Loop;
    animation->Play("fly");
    // The event comes up at 0.5, 1.5 and 2.5 s, hence three lines.
    Frames(155);  // 2.58 s
    EXPECT_EQ(probe->lines, (std::vector<std::string>{"op:Ping", "op:Ping", "op:Ping"}));
}

}  // namespace
