/*
 * Checks the per-frame input snapshot: events go into the feed, a frame is run, and the snapshot
 * then shows what was held, what changed and which touches exist. Several events fed before one
 * frame are folded into one result, so each test is about how that folding works. Where a touch
 * has more phases to show than one frame can hold, the later phase waits for the next frame.
 * Touches are read by index, and that index need not be the finger id.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class InputSystemTest : public testsupport::EngineTest {
protected:
    InputSystem& input = InputSystem::Install(engine);
    InputFeed& feed = input.Feed();
    const Input& Now() const { return input.Current(); }
};

TEST_F(InputSystemTest, InstallIsIdempotentAndTheSnapshotIsTheEngines) {
    // Installing again on the same engine hands back the system already there, so the references
    // the fixture holds stay good.
    EXPECT_EQ(&InputSystem::Install(engine), &input);
    EXPECT_EQ(&InputSystem::Get(), &input);
    EXPECT_EQ(&Input::Current(), &input.Current());
}

// Keys, mouse buttons and controller actions share one rule: held, went down and went up are fixed
// at the input pump and read the same all frame, however often they are asked.
TEST_F(InputSystemTest, PressAndReleaseEdgesAreComputedOncePerFrame) {
    // One way to press, release and read a control, so that a single table of cases can run over
    // keys, mouse buttons and controller actions alike.
    struct Device {
        const char* name;
        std::function<void(InputFeed&, bool)> press;          // true presses, false releases
        std::function<std::vector<bool>(InputSystem&)> read;  // held, down, up
    };
    const std::vector<Device> devices{
        {"key", [](InputFeed& f, bool p) { p ? f.KeyDown(KeyCode::Space) : f.KeyUp(KeyCode::Space); },
         [](InputSystem& s) {
             const Input& i = s.Current();
             return std::vector<bool>{i.GetKey(KeyCode::Space), i.GetKeyDown(KeyCode::Space),
                                      i.GetKeyUp(KeyCode::Space)};
         }},
        {"mouse",
         [](InputFeed& f, bool p) {
             p ? f.MouseButtonDown(MouseButton::Left, {1, 1}) : f.MouseButtonUp(MouseButton::Left, {1, 1});
         },
         [](InputSystem& s) {
             const Input& i = s.Current();
             return std::vector<bool>{i.GetMouseButton(MouseButton::Left),
                                      i.GetMouseButtonDown(MouseButton::Left),
                                      i.GetMouseButtonUp(MouseButton::Left)};
         }},
        {"action", [](InputFeed& f, bool p) { p ? f.ActionDown(5) : f.ActionUp(5); },
         [](InputSystem& s) {
             auto& p = s.Controllers().SystemPlayer();
             return std::vector<bool>{p.GetButton(5), p.GetButtonDown(5), p.GetButtonUp(5)};
         }},
    };
    struct Case {
        const char* name;
        // An empty string is a frame without events. "ud" releases and then presses before the
        // same frame runs.
        std::vector<std::string> frames;  // per frame: 'd' press, 'u' release, in order
        std::vector<std::vector<bool>> expected;
    };
    // Edges record that something happened, held records how the frame ended. "du" therefore reads
    // not held with both edges set, while "ud" on a held control reads held with both edges set.
    // Repeating a press or releasing an idle control changes no state and sets no edge.
    const std::vector<Case> cases{
        {"press, hold, release", {"d", "", "u", ""}, {{1, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}}},
        {"press and release in one frame", {"du", ""}, {{0, 1, 1}, {0, 0, 0}}},
        {"release and press again in one frame", {"d", "ud"}, {{1, 1, 0}, {1, 1, 1}}},
        {"a repeated press while held is no new edge", {"d", "d"}, {{1, 1, 0}, {1, 0, 0}}},
        {"a release without a press is nothing", {"u"}, {{0, 0, 0}}},
    };
    for (const Device& d : devices) {
        for (const Case& c : cases) {
            // A new engine for each pairing, so that a control left held by one case cannot turn
            // the next case's press into a repeat.
            Engine fresh(std::make_unique<HeadlessBackend>());
            InputSystem& s = InputSystem::Install(fresh);
            for (size_t f = 0; f < c.frames.size(); ++f) {
                for (char op : c.frames[f])
                    d.press(s.Feed(), op == 'd');
                fresh.RunFrames(1);
                EXPECT_EQ(d.read(s), c.expected[f]) << d.name << ", " << c.name << ", frame " << f;
                // The second read in the same frame must match the first: asking for an edge does
                // not use it up.
                EXPECT_EQ(d.read(s), c.expected[f]) << d.name << ", " << c.name << ": asked twice";
            }
        }
    }
}

TEST_F(InputSystemTest, TouchGoesThroughItsPhasesWithDeltas) {
    feed.TouchBegan(9001, {10, 20});
    Frames(1);
    ASSERT_EQ(Now().TouchCount(), 1);
    EXPECT_EQ(Now().GetTouch(0).FingerId, 0) << "back end ids become small ids";
    EXPECT_EQ(Now().GetTouch(0).Phase, TouchPhase::Began);

    Frames(1);
    EXPECT_EQ(Now().GetTouch(0).Phase, TouchPhase::Stationary);

    feed.TouchMoved(9001, {15, 20});
    feed.TouchMoved(9001, {18, 24});
    Frames(1);
    EXPECT_EQ(Now().GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_EQ(Now().GetTouch(0).Position, (Vector2{18, 24}));
    // The delta spans the whole frame, from (10, 20) to (18, 24); the stop at (15, 20) in between
    // leaves no trace.
    EXPECT_EQ(Now().GetTouch(0).DeltaPosition, (Vector2{8, 4}));

    feed.TouchEnded(9001, {20, 24});
    Frames(1);
    EXPECT_EQ(Now().GetTouch(0).Phase, TouchPhase::Ended);
    // An end carries its own last movement, here from (18, 24) to (20, 24).
    EXPECT_EQ(Now().GetTouch(0).DeltaPosition, (Vector2{2, 0}));

    Frames(1);
    EXPECT_EQ(Now().TouchCount(), 0);
    EXPECT_EQ(Now().GetTouch(0).FingerId, -1) << "out of range reads as no touch";
}

TEST_F(InputSystemTest, TouchThatBeganAndEndedInOneFrameShowsBothPhases) {
    feed.TouchBegan(1, {10, 10});
    feed.TouchMoved(1, {12, 10});
    feed.TouchEnded(1, {14, 10});
    Frames(1);
    ASSERT_EQ(Now().TouchCount(), 1);
    EXPECT_EQ(Now().GetTouch(0).Phase, TouchPhase::Began);
    // The first frame already includes the move to (12, 10), but the end and its position (14, 10)
    // are held back for the second frame.
    EXPECT_EQ(Now().GetTouch(0).Position, (Vector2{12, 10}));
    Frames(1);
    ASSERT_EQ(Now().TouchCount(), 1);
    EXPECT_EQ(Now().GetTouch(0).Phase, TouchPhase::Ended);
    EXPECT_EQ(Now().GetTouch(0).Position, (Vector2{14, 10}));
    Frames(1);
    EXPECT_EQ(Now().TouchCount(), 0);
}

TEST_F(InputSystemTest, FingerIdsAreTheLowestFreeAndTapsCount) {
    feed.TouchBegan(500, {100, 100});
    feed.TouchBegan(700, {300, 300});
    Frames(1);
    EXPECT_EQ(Now().GetTouch(0).FingerId, 0);
    EXPECT_EQ(Now().GetTouch(1).FingerId, 1);
    feed.TouchEnded(500, {100, 100});
    // The first of these frames shows the touch as ended, and after the second its id is free.
    Frames(2);
    feed.TouchBegan(800, {102, 100});  // a quick second tap near the first
    Frames(1);
    ASSERT_EQ(Now().TouchCount(), 2);
    // The older finger 700 keeps index 0 and id 1, so the new touch sits at index 1 although it
    // takes the lowest free id, 0.
    EXPECT_EQ(Now().GetTouch(1).FingerId, 0) << "the first id is free again";
    EXPECT_EQ(Now().GetTouch(1).TapCount, 2);

    feed.TouchEnded(800, {102, 100});
    Frames(60);  // a second later
    feed.TouchBegan(900, {102, 100});
    Frames(1);
    EXPECT_EQ(Now().GetTouch(1).TapCount, 1) << "too late to count as a second tap";
}

TEST_F(InputSystemTest, FocusLossCancelsEveryTouch) {
    feed.TouchBegan(1, {10, 10});
    Frames(1);
    feed.TouchBegan(2, {50, 50});  // begins in the frame focus is lost
    feed.CancelAllTouches();
    feed.TouchEnded(1, {20, 20});  // a late end from the platform changes nothing
    Frames(1);
    ASSERT_EQ(Now().TouchCount(), 2);
    EXPECT_EQ(Now().GetTouch(0).Phase, TouchPhase::Canceled);
    // Still where it was before the cancellation: the late end at (20, 20) did not move it.
    EXPECT_EQ(Now().GetTouch(0).Position, (Vector2{10, 10}));
    EXPECT_EQ(Now().GetTouch(1).Phase, TouchPhase::Began) << "every touch shows as began for one frame";
    Frames(1);
    ASSERT_EQ(Now().TouchCount(), 1);
    // The first touch is gone by now, so index 0 is the second finger, whose cancellation waited
    // until its began had been shown for a frame.
    EXPECT_EQ(Now().GetTouch(0).Phase, TouchPhase::Canceled);
    Frames(1);
    EXPECT_EQ(Now().TouchCount(), 0);
}

}  // namespace
