#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SystemInfo.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Time.h"
#include "player/SwipeRecognizer.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::SwipeDirection;
using game::SwipeRecognizer;

namespace {

// The game's recognizer (0.1 cm) on the engine's input, with every recognised swipe written down.
class SwipeRecognizerTest : public testsupport::EngineTest {
protected:
    SwipeRecognizerTest() {
        SystemInfo::ResetForTests();  // no dpi reported: 160
        input.Gestures().Add(swipes);
        swipes.GestureRecognizedEvent.Add(
            [this](SwipeRecognizer& r) { seen.push_back(r.CompletedSwipeDirection()); });
        swipes.Failed.Add([this](GestureRecognizer&) { ++failed; });
    }
    ~SwipeRecognizerTest() override { SystemInfo::ResetForTests(); }

    // One finger through the points, one point per frame; the last point is where it lifts.
    void Path(const std::vector<Vector2>& points, long long finger = 1, double frameSeconds = 1.0 / 60) {
        feed.TouchBegan(finger, points.front());
        Frames(1, frameSeconds);
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            feed.TouchMoved(finger, points[i]);
            Frames(1, frameSeconds);
        }
        feed.TouchEnded(finger, points.back());
        Frames(1, frameSeconds);
    }
    std::optional<SwipeDirection> Only() const {
        return seen.size() == 1 ? std::optional<SwipeDirection>(seen[0]) : std::nullopt;
    }

    InputSystem& input = InputSystem::Install(engine);
    InputFeed& feed = input.Feed();
    SwipeRecognizer swipes{0.1f};
    std::vector<SwipeDirection> seen;
    int failed = 0;
};

TEST_F(SwipeRecognizerTest, DirectionBySectorWithInclusiveBorders) {
    auto at = [](float clockwiseDegrees) {
        float rad = -clockwiseDegrees * Mathf::Deg2Rad;
        return Vector2{100 * std::cos(rad), 100 * std::sin(rad)};
    };
    struct Case {
        const char* name;
        Vector2 d;
        SwipeDirection expected;
    };
    for (const Case& c : {
             Case{"straight up", {0, 100}, SwipeDirection::Up},
             Case{"straight left", {-100, 0}, SwipeDirection::Left},
             Case{"straight down", {0, -100}, SwipeDirection::Down},
             Case{"straight right", {100, 0}, SwipeDirection::Right},
             Case{"225 is up", {-100, 100}, SwipeDirection::Up},
             Case{"135 is left", {-100, -100}, SwipeDirection::Left},
             Case{"45 is down", {100, -100}, SwipeDirection::Down},
             Case{"315 is up", {100, 100}, SwipeDirection::Up},
             Case{"44.9 is right", at(44.9f), SwipeDirection::Right},
             Case{"315.1 is right", at(315.1f), SwipeDirection::Right},
             Case{"134.9 is down", at(134.9f), SwipeDirection::Down},
         }) {
        seen.clear();
        const Vector2 start{300, 600};
        feed.TouchBegan(1, start);
        Frames(1);
        feed.TouchMoved(1, start + c.d);
        Frames(1);
        EXPECT_EQ(Only(), c.expected) << c.name << ": recognised as soon as the path qualifies";
        EXPECT_EQ(swipes.StartPoint(), start) << c.name;
        feed.TouchEnded(1, start + c.d);
        Frames(1);
        EXPECT_EQ(seen.size(), 1u) << c.name << ": lifting the finger adds nothing";
    }
}

TEST_F(SwipeRecognizerTest, MinimumDistanceIsInCentimetres) {
    struct Case {
        float dpi;
        float pixels;
        bool recognised;
    };
    // 0.1 cm is 6.30 px at the 160 dpi fallback and 12.60 px at 320 dpi.
    for (const Case& c :
         {Case{0, 6.2f, false}, Case{0, 6.4f, true}, Case{320, 6.4f, false}, Case{320, 12.7f, true}}) {
        SystemInfo::SetScreenDpi(c.dpi);
        seen.clear();
        Path({{100, 100}, {100 + c.pixels, 100}});
        EXPECT_EQ(seen.size(), c.recognised ? 1u : 0u) << c.dpi << " dpi, " << c.pixels << " px";
    }
}

TEST_F(SwipeRecognizerTest, HalfSecondLimitRunsOnGameTime) {
    struct Case {
        const char* name;
        float timeScale;
        int stillFrames;  // quarter-second frames between the touch and the lift
        bool recognised;
    };
    for (const Case& c : {Case{"exactly 0.5 s", 1, 1, true}, Case{"0.75 s", 1, 2, false},
                          Case{"0.75 s paused", 0, 2, true}, Case{"1 s at half speed", 0.5f, 3, true}}) {
        seen.clear();
        Time::SetTimeScale(c.timeScale);
        feed.TouchBegan(1, {100, 100});
        Frames(1, 0.25);
        Frames(c.stillFrames, 0.25);
        feed.TouchEnded(1, {100, 200});
        Frames(1, 0.25);
        EXPECT_EQ(seen.size(), c.recognised ? 1u : 0u) << c.name;
        Time::SetTimeScale(1);
    }
    swipes.TimeToSwipe = 0;  // no limit at all
    seen.clear();
    feed.TouchBegan(1, {100, 100});
    Frames(8, 0.25);
    feed.TouchEnded(1, {100, 200});
    Frames(1, 0.25);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(SwipeRecognizerTest, PathMayBeAtMostOnePointOneChords) {
    // A short step back (too short to count as a swipe of its own), then 100 px forward: the path is
    // 1.1 chords with a 5 px step and 1.11 with 5.5 px.
    struct Case {
        float back;
        bool recognised;
    };
    for (const Case& c : {Case{5, true}, Case{5.5f, false}}) {
        seen.clear();
        failed = 0;
        Path({{100, 100}, {100 - c.back, 100}, {200, 100}, {200, 100}});
        EXPECT_EQ(seen.size(), c.recognised ? 1u : 0u) << c.back;
        EXPECT_EQ(failed, c.recognised ? 0 : 1) << c.back;
    }
}

// Three fingers at once start no swipe; once they have lifted, swipes work again.
TEST_F(SwipeRecognizerTest, ThreeTouchesBlockSwipesOnlyWhileTheyAreDown) {
    for (long long f : {1, 2, 3})
        feed.TouchBegan(f, {100.0f * f, 100});
    Frames(1);
    feed.TouchMoved(1, {100, 300});
    Frames(1);
    feed.TouchBegan(4, {500, 100});  // a fourth while the three stay
    Frames(1);
    feed.TouchMoved(4, {500, 300});
    Frames(1);
    EXPECT_TRUE(seen.empty());
    for (long long f : {1, 2, 3, 4})
        feed.TouchEnded(f, {100, 300});
    Frames(1);

    for (int round = 0; round < 2; ++round) {
        Path({{300, 300}, {300, 200}}, 10 + round);
        EXPECT_EQ(seen.size(), static_cast<size_t>(round + 1)) << "round " << round;
    }
    // Two fingers at once are a swipe, along the first one's path.
    seen.clear();
    feed.TouchBegan(20, {300, 300});
    feed.TouchBegan(21, {400, 300});
    Frames(1);
    feed.TouchMoved(20, {200, 300});
    Frames(1);
    EXPECT_EQ(Only(), SwipeDirection::Left);
}

}  // namespace
