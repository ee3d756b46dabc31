/*
 * Runs the gesture registry inside a whole engine. Touch and mouse events go into the input feed,
 * `Frames` lets the engine pump them, and recorders added to the registry log what was passed on
 * to them. A recognizer that tracks a touch as it begins hears of that touch's later moves and
 * end, so a recorder's switches decide what its log should hold. The screen values in SystemInfo
 * are static and shared between tests, so the fixture resets them before and after each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SystemInfo.h"
#include "engine/input/InputSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Writes down every call as "began:0,1", "moved:0", ...; tracks the began touches it is told to.
class Recorder : public GestureRecognizer {
public:
    std::vector<std::string> calls;
    // With this off the began call is still logged but no touch is tracked, so moves and ends of
    // that finger should not arrive.
    bool track = true;
    // Returned from TouchesBegan; true keeps the new touches from recognizers added after this
    // one.
    bool claim = false;
    bool startGesture = false;  // go to Began when tracking

    bool TouchesBegan(const std::vector<Touch>& touches) override {
        calls.push_back(Line("began", touches));
        if (track) {
            for (const Touch& t : touches)
                TrackTouch(t);
            // Set after the loop, so the touches are already tracked when the state changes. With
            // `track` off this has no effect.
            if (startGesture) SetState(GestureState::Began);
        }
        return claim;
    }
    void TouchesMoved(const std::vector<Touch>& touches) override { calls.push_back(Line("moved", touches)); }
    // Neither calls the base class nor untracks anything, so the tests show that lifted fingers
    // are dropped without the recognizer's help.
    void TouchesEnded(const std::vector<Touch>& touches) override { calls.push_back(Line("ended", touches)); }
    void TouchesCancelled(const std::vector<Touch>& touches) override {
        calls.push_back(Line("cancelled", touches));
        // An override that only logged would replace the base class's own handling of a
        // cancellation.
        GestureRecognizer::TouchesCancelled(touches);
    }

private:
    static std::string Line(const char* what, const std::vector<Touch>& touches) {
        std::string s = std::string(what) + ":";
        for (size_t i = 0; i < touches.size(); ++i)
            s += (i ? "," : "") + std::to_string(touches[i].FingerId);
        return s;
    }
};

class GestureRegistryTest : public testsupport::EngineTest {
protected:
    GestureRegistryTest() { SystemInfo::ResetForTests(); }
    ~GestureRegistryTest() override { SystemInfo::ResetForTests(); }

    // Member order matters: the feed and the registry are both taken from `input`, which has to be
    // initialised first.
    InputSystem& input = InputSystem::Install(engine);
    InputFeed& feed = input.Feed();
    GestureRegistry& gestures = input.Gestures();
};

TEST_F(GestureRegistryTest, MovesAndEndsReachOnlyTheRecognizersTrackingThem) {
    Recorder watcher, ignorer;
    ignorer.track = false;
    gestures.Add(watcher);
    gestures.Add(ignorer);
    gestures.Add(watcher);  // twice is once
    EXPECT_EQ(gestures.Count(), 2);

    feed.TouchBegan(1, {0, 0});
    feed.TouchBegan(2, {50, 0});
    Frames(1);
    Frames(1);  // stationary: nothing to say
    feed.TouchMoved(1, {5, 0});
    feed.TouchMoved(2, {55, 0});
    Frames(1);
    feed.TouchEnded(1, {5, 0});
    Frames(1);
    // Platform ids 1 and 2 become fingers 0 and 1. Events fed before the same frame arrive as one
    // call, hence "moved:0,1" rather than two entries, and once finger 0 has lifted only finger 1
    // is still tracked.
    EXPECT_EQ(watcher.calls, (std::vector<std::string>{"began:0,1", "moved:0,1", "ended:0"}));
    EXPECT_EQ(ignorer.calls, (std::vector<std::string>{"began:0,1"}));
    EXPECT_EQ(watcher.TrackedTouches(), (std::vector<int>{1}));
}

// A recognizer that tracked touches without starting a gesture must not keep them once the fingers
// have lifted, or they would count against every later gesture.
TEST_F(GestureRegistryTest, FingersThatLiftAreNoLongerTrackedInAnyState) {
    Recorder idle;
    gestures.Add(idle);
    for (long long f : {1, 2, 3})
        feed.TouchBegan(f, {10.0f * f, 0});
    Frames(1);
    EXPECT_EQ(idle.TrackedTouches().size(), 3u);
    EXPECT_EQ(idle.State(), GestureState::Possible);
    for (long long f : {1, 2, 3})
        feed.TouchEnded(f, {10.0f * f, 0});
    Frames(1);
    EXPECT_TRUE(idle.TrackedTouches().empty());
}

TEST_F(GestureRegistryTest, CancelledTouchFailsTheGestureInProgress) {
    Recorder r;
    r.startGesture = true;
    int failed = 0;
    r.Failed.Add([&](GestureRecognizer&) { ++failed; });
    gestures.Add(r);
    feed.TouchBegan(1, {0, 0});
    Frames(1);
    EXPECT_EQ(r.State(), GestureState::Began);
    feed.CancelAllTouches();
    Frames(1);
    EXPECT_EQ(r.calls.back(), "cancelled:0");
    EXPECT_EQ(failed, 1);
    // Failing is passed through within the frame: the handler has run once and the recognizer is
    // already back at Possible, ready for the next gesture.
    EXPECT_EQ(r.State(), GestureState::Possible);
    EXPECT_TRUE(r.TrackedTouches().empty());
}

TEST_F(GestureRegistryTest, ClaimedTouchesSkipLaterRecognizersAndRemovalIsSafe) {
    Recorder first, second;
    first.claim = true;
    gestures.Add(first);
    gestures.Add(second);
    feed.TouchBegan(1, {0, 0});
    Frames(1);
    EXPECT_TRUE(second.calls.empty());

    auto doomed = std::make_unique<Recorder>();
    gestures.Add(*doomed);
    doomed.reset();  // a recognizer that is destroyed leaves by itself
    EXPECT_EQ(gestures.Count(), 2);
    gestures.Remove(first);
    feed.TouchBegan(2, {0, 0});
    Frames(1);
    // The new touch is finger 1 because the first one was never lifted and still holds id 0.
    EXPECT_EQ(second.calls, (std::vector<std::string>{"began:1"}));
    EXPECT_FALSE(first.IsRegistered());
}

TEST_F(GestureRegistryTest, MouseDragIsTouchZeroUntilTheFirstRealTouch) {
    Recorder r;
    gestures.Add(r);
    feed.MouseButtonDown(MouseButton::Left, {10, 10});
    Frames(1);
    feed.MouseMoved({30, 10});
    Frames(1);
    feed.MouseButtonUp(MouseButton::Left, {40, 10});
    Frames(1);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"began:0", "moved:0", "ended:0"}));
    EXPECT_EQ(input.Current().TouchCount(), 0) << "the snapshot keeps the mouse a mouse";

    // A click within one frame shows as began, then ended.
    r.calls.clear();
    feed.MouseButtonDown(MouseButton::Left, {5, 5});
    feed.MouseButtonUp(MouseButton::Left, {5, 5});
    // Two frames are needed, since the click's began and ended are delivered one frame apart.
    Frames(2);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"began:0", "ended:0"}));

    // A real touch cancels a drag in progress; from then on the mouse is only the mouse.
    r.calls.clear();
    feed.MouseButtonDown(MouseButton::Left, {5, 5});
    Frames(1);
    feed.TouchBegan(77, {200, 200});
    Frames(1);
    feed.TouchEnded(77, {200, 200});
    feed.MouseButtonUp(MouseButton::Left, {6, 6});
    Frames(1);
    feed.MouseButtonDown(MouseButton::Left, {5, 5});
    feed.MouseMoved({50, 5});
    Frames(2);
    // The first two entries are the mouse drag and its cancellation, the last two are finger 77,
    // which gets id 0 again. The second mouse drag adds nothing.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"began:0", "cancelled:0", "began:0", "ended:0"}));
    EXPECT_TRUE(input.RealTouchSeen());
}

TEST_F(GestureRegistryTest, PixelsPerCentimetreFallsBackTo160Dpi) {
    struct Case {
        float dpi;
        float expected;
    };
    // The factor is dpi / 2.54: 254 gives 100 and 160 gives about 62.99. A dpi of zero or below
    // counts as unknown and reads as 160.
    for (const Case& c : {Case{0, 62.99212646484375f}, Case{-1, 62.99212646484375f}, Case{254, 100},
                          Case{160, 62.99212646484375f}}) {
        SystemInfo::SetScreenDpi(c.dpi);
        EXPECT_FLOAT_EQ(GestureRegistry::PixelsPerCentimetre(), c.expected) << "dpi " << c.dpi;
    }
}

}  // namespace
