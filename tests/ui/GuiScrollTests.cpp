#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/loop/Time.h"
#include "support/GuiFixture.h"
#include "ui/GuiButton.h"
#include "ui/GuiScroll.h"

using namespace engine;
using game::GuiScroll;
using game::VelocityTracker;

namespace {

// The finger's velocity: too few samples give none, the newest is left out once there are more than
// three, samples older than 0.2 s and beyond ten are dropped, and a maximum clamps.
TEST(VelocityTrackerTest, EstimatesFromRecentSamplesOnly) {
    struct Sample {
        float x, time;
    };
    struct Case {
        const char* what;
        std::vector<Sample> samples;
        float max;
        float expected;
    };
    const float none = std::numeric_limits<float>::max();
    const Case cases[] = {
        {"no samples", {}, none, 0},
        {"one sample", {{5, 1}}, none, 0},
        {"steady", {{0, 1.0f}, {10, 1.1f}, {20, 1.2f}}, none, 100},
        {"the lift left out", {{0, 1.0f}, {5, 1.05f}, {10, 1.1f}, {500, 1.15f}}, none, 100},
        {"old ones dropped", {{1000, 1.0f}, {0, 1.5f}, {5, 1.55f}, {10, 1.6f}}, none, 100},
        {"clamped", {{0, 1.0f}, {10, 1.1f}, {20, 1.2f}}, 40, 40},
    };
    for (const Case& c : cases) {
        VelocityTracker tracker;
        tracker.Reset();
        for (const Sample& s : c.samples)
            tracker.AddPoint(s.x, -s.x, s.time);
        const Vector2 v = tracker.ComputeCurrentVelocity(1, c.max);
        EXPECT_NEAR(v.x, c.expected, 0.01f) << c.what;
        EXPECT_NEAR(v.y, -c.expected, 0.01f) << c.what;
    }
    VelocityTracker full;
    full.Reset();
    for (int i = 0; i < 15; ++i)
        full.AddPoint(static_cast<float>(i), 0, 1 + 0.01f * static_cast<float>(i));
    EXPECT_EQ(full.Count(), VelocityTracker::NUM_PAST);
    EXPECT_NEAR(full.ComputeCurrentVelocity(1).x, 100, 0.1f) << "the oldest went, the rate holds";
}

// A vertical list 500 x 600 pixels on screen; the fixture's units are 100 pixels, the scroll's scale
// is 1, so offsets are in those units and the tuning is scaled to them.
class ScrollTest : public testsupport::GuiTest {
protected:
    static constexpr Rect WindowRect{110, 340, 500, 600};
    static constexpr Vector2 Middle{360, 640};

    ScrollTest() {
        Build([&] {
            scroll = AddView<GuiScroll>("List", nullptr, WindowRect);
            content = AddPart(*scroll, "Content");
            below = AddButton("Below", content, {200, 140, 100, 80});
            inside = AddButton("Inside", content, {200, 600, 100, 80});
        });
        scroll->Horizontal = false;
        scroll->ContentSize = {5, 20, 0};  // 14 units more than the window
        scroll->MaxOffset = 0.5f;
        scroll->Deacceleration = 5;
        scroll->Show();
    }

    float ContentY() const { return content->LocalPosition().y - scroll->ContentOrigin.y; }

    // A finger drawn up in steps of pixels a frame.
    void Drag(long long finger, Vector2 from, float step, int frames) {
        TouchDown(finger, from);
        for (int i = 1; i <= frames; ++i)
            TouchMove(finger, from + Vector2(0, step * static_cast<float>(i)));
    }

    GuiScroll* scroll = nullptr;
    Object* content = nullptr;
    game::GuiButton* below = nullptr;
    game::GuiButton* inside = nullptr;
};

// Past an end the pull is resisted, fully at MaxOffset beyond it; a move back, or any move in range,
// is not.
TEST_F(ScrollTest, TheElasticResistsOnlyMovesFurtherOutOfRange) {
    struct Case {
        float value, move, expected;
    };
    const Case cases[] = {
        {5, 1, 6},               // in range
        {-0.5f, -0.1f, -0.5f},   // MaxOffset beyond the top: no further
        {-0.25f, -0.1f, -0.3f},  // halfway: half the move
        {-0.25f, 0.1f, -0.15f},  // back toward the range
        {14.25f, 0.1f, 14.3f},   // beyond the bottom end
    };
    for (const Case& c : cases) {
        const Vector3 v(0, c.value, 0);
        const Vector3 out = scroll->Elastic(v, scroll->ClampOffset(v), {0, c.move});
        EXPECT_NEAR(out.y, c.expected, 1e-5f) << c.value << " " << c.move;
    }
    scroll->ContentSize = {5, 3, 0};
    EXPECT_EQ(scroll->ClampOffset({0, 2, 0}).y, 0) << "content smaller than the window has no range";
}

TEST_F(ScrollTest, TheContentFollowsTheFingerThenGlidesAndComesToRestInRange) {
    Drag(1, Middle, 5, 10);
    EXPECT_NEAR(ContentY(), 0.5f, 0.02f) << "50 pixels drawn";
    // A quick flick: it glides on past the end, is braked harder out there and springs back to it.
    TouchUp(1, Middle + Vector2(0, 50));
    Drag(2, Middle, 40, 6);
    const float released = ContentY();
    TouchUp(2, Middle + Vector2(0, 240));
    Frames(10);
    EXPECT_GT(ContentY(), released + 0.5f) << "it glides on";
    float furthest = 0;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        furthest = std::max(furthest, ContentY());
    }
    EXPECT_GT(furthest, 14.0f) << "it went past the end";
    EXPECT_LT(furthest, 17.0f) << "braked harder out of range (unbraked it would run on for tens of units)";
    EXPECT_FALSE(scroll->Gliding());
    EXPECT_LE(ContentY(), 14.0f + 1e-4f);
    EXPECT_GT(ContentY(), released);
}

TEST_F(ScrollTest, ContentSmallerThanTheWindowIsDraggedElasticallyAndSpringsBack) {
    scroll->ContentSize = {5, 3, 0};
    Drag(1, Middle, 10, 10);
    const float pulled = ContentY();
    EXPECT_GT(pulled, 0.1f);
    EXPECT_LT(pulled, 0.5f) << "resisted all the way";
    Frames(20);  // held still: the old samples age out, the release has no speed
    TouchUp(1, Middle + Vector2(0, 100));
    Frames(18);
    EXPECT_GT(ContentY(), 0.01f) << "0.3 s into the 0.6 s bounce";
    EXPECT_LT(ContentY(), pulled);
    Frames(24);
    EXPECT_EQ(ContentY(), 0);
}

// A touch on a gliding list leaves the glide alone for 0.07 s; the first drag step after stops it.
TEST_F(ScrollTest, ATouchDuringAGlideStopsItOnlyAfterTheGrace) {
    Drag(1, Middle, 30, 6);
    TouchUp(1, Middle + Vector2(0, 180));
    ASSERT_TRUE(scroll->Gliding());
    TouchDown(2, Middle);
    const float at = ContentY();
    Frames(2);
    EXPECT_TRUE(scroll->Gliding());
    EXPECT_GT(ContentY(), at);
    Frames(4);
    EXPECT_FALSE(scroll->Gliding());
    const float stopped = ContentY();
    Frames(5);
    EXPECT_EQ(ContentY(), stopped) << "the finger holds it";
}

// The focus brings a button below the window in so that its bottom sits 2 units inside; a button
// inside already leaves the target alone.
TEST_F(ScrollTest, ScrollToViewMovesTheTargetOnlyForAViewOutsideTheWindow) {
    scroll->ScrollToView(*inside);
    EXPECT_EQ(scroll->TargetOffset.y, 0);
    scroll->ScrollToView(*below);
    // The button's bottom is 2 units below the window's (140 against 340 pixels).
    EXPECT_NEAR(scroll->TargetOffset.y, 4, 1e-4f);
    Frames(120);
    EXPECT_NEAR(ContentY(), 4, 1e-4f);
    EXPECT_NEAR(below->ColliderBounds().Min().y, scroll->ColliderBounds().Min().y + 2, 1e-3f);
}

// The desktop's wheel over the list moves it a notch at a time, within range only.
TEST_F(ScrollTest, TheWheelOverTheWindowScrollsWithinRange) {
    MouseMove(Middle);
    feed.MouseWheel({0, -1});
    Frames(60);
    EXPECT_NEAR(ContentY(), 0.8f, 1e-3f) << "80 pixels a notch";
    feed.MouseWheel({0, 3});
    Frames(60);
    EXPECT_EQ(ContentY(), 0) << "not past the top";
    MouseMove({700, 100});
    feed.MouseWheel({0, -1});
    Frames(60);
    EXPECT_EQ(ContentY(), 0) << "the wheel elsewhere";
}

}  // namespace
