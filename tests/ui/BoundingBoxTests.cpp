/*
 * Checks three GUI components on live scene objects: one fits a view to the screen, one follows a
 * world point on the GUI, and one stretches a bar to the width of a text. Each test builds its
 * objects, lets the component work in a frame or a direct call, and compares transforms with
 * numbers worked out from the camera sizes. The fit moves and scales the object that owns the
 * view; the box below it only supplies the size to fit. The expected positions and scales depend
 * on the screen's shape, so changing the test screen means working them out again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SystemInfo.h"
#include "engine/render/TextRenderer.h"
#include "support/GuiFixture.h"
#include "ui/BoundingBox.h"
#include "ui/GuiTrack.h"
#include "ui/Strikethrough.h"

using namespace engine;
using game::BoundingBox;
using game::GuiView;
using game::HorizontalAlignment;
using game::VerticalAlignment;

namespace {

// The test screen is 720 x 1280 pixels and the GUI camera shows 7.2 x 12.8 units (aspect 0.5625).
class BoundingBoxTest : public testsupport::GuiTest {
protected:
    // A view at the origin with a bounding box centred on its pivot.
    GuiView* MakeFitted(Vector2 size, HorizontalAlignment h, VerticalAlignment v, bool disabled = false) {
        // The fit has happened by the time Build returns: the tests read the view's transform
        // right after this call without running a frame.
        GuiView* view = nullptr;
        Build([&] {
            view = AddView("Screen" + std::to_string(count++));
            view->ZIndex = 3;
            Object* box = Make("Box", &view->Owner());
            // The box's local scale is its size in units, from which the view's scale is worked
            // out.
            box->SetLocalScale({size.x, size.y, 1});
            auto* fit = box->AddComponent<BoundingBox>();
            fit->Alignment = h;
            fit->VerticalAlignment = v;
            fit->DisableAlignment = disabled;
        });
        return view;
    }
    // Gives each view its own name, since the table test makes several in one scene.
    int count = 0;
};

TEST_F(BoundingBoxTest, FittingTableOfAspectByAlignment) {
    struct Case {
        Vector2 box;
        HorizontalAlignment h;
        VerticalAlignment v;
        float scale, x, y;
    };
    using H = HorizontalAlignment;
    using V = VerticalAlignment;
    // The scale is the smaller of 7.2 / width and 12.8 / height. For 4 x 8 that is min(1.8, 1.6) =
    // 1.6: the box becomes 6.4 wide, 0.8 is left across, and Left or Right shifts it by half of
    // that, 0.4. For 6 x 8 it is min(1.2, 1.6) = 1.2: the height becomes 9.6, 3.2 is left, and the
    // shift is 1.6.
    const Case cases[] = {
        // The screen is relatively wider than 4 x 8: the height fills, the alignment places it across.
        {{4, 8}, H::Left, V::Top, 1.6f, -0.4f, 0},
        {{4, 8}, H::Center, V::Top, 1.6f, 0, 0},
        {{4, 8}, H::Right, V::Bottom, 1.6f, 0.4f, 0},
        // Relatively taller than 6 x 8: the width fills, the vertical alignment places it.
        {{6, 8}, H::Right, V::Top, 1.2f, 0, 1.6f},
        {{6, 8}, H::Left, V::Center, 1.2f, 0, 0},
        {{6, 8}, H::Center, V::Bottom, 1.2f, 0, -1.6f},
        // Exactly the screen's shape: the width fills and there is no height to spare.
        {{4.5f, 8}, H::Left, V::Top, 1.6f, 0, 0},
    };
    for (const Case& c : cases) {
        GuiView* view = MakeFitted(c.box, c.h, c.v);
        const std::string what = std::to_string(c.box.x) + " x " + std::to_string(c.box.y) + " h" +
                                 std::to_string(static_cast<int>(c.h)) + " v" +
                                 std::to_string(static_cast<int>(c.v));
        const Object& o = view->Owner();
        EXPECT_NEAR(o.LocalScale().x, c.scale, 1e-4) << what;
        // Compared exactly, because one factor has to serve both axes or the view would be
        // stretched.
        EXPECT_EQ(o.LocalScale().x, o.LocalScale().y) << what;
        EXPECT_NEAR(o.Position().x, c.x, 1e-4) << what;
        EXPECT_NEAR(o.Position().y, c.y, 1e-4) << what;
        EXPECT_EQ(o.Position().z, -3) << "the view's plane sits at -ZIndex: " << what;
    }
}

TEST_F(BoundingBoxTest, RefitsWhenTheScreenTurns) {
    GuiView* view = MakeFitted({6, 8}, HorizontalAlignment::Center, VerticalAlignment::Center);
    ASSERT_NEAR(view->Owner().LocalScale().x, 1.2f, 1e-4);
    Frames(3);
    EXPECT_NEAR(view->Owner().LocalScale().x, 1.2f, 1e-4) << "the same screen leaves it alone";
    // Nothing calls Apply here, so the component has to notice the new size by itself in the next
    // frame. The camera still shows 12.8 units of height, and 12.8 / 8 = 1.6 is now the smaller
    // ratio.
    SystemInfo::SetScreenSize(1280, 720);
    Frames(1);
    EXPECT_NEAR(view->Owner().LocalScale().x, 1.6f, 1e-4) << "landscape: the height fills";
    EXPECT_NEAR(view->Owner().Position().x, 0, 1e-4);
}

TEST_F(BoundingBoxTest, DisabledAlignmentOrNoViewLeavesThingsWhereTheyAre) {
    // An active fit would give this box a scale of 1.6 and x = -0.4, so both checks would notice
    // it.
    GuiView* view = MakeFitted({4, 8}, HorizontalAlignment::Left, VerticalAlignment::Top, true);
    EXPECT_EQ(view->Owner().Position(), Vector3::Zero());
    EXPECT_EQ(view->Owner().LocalScale(), Vector3::One());

    Object* plain = nullptr;
    Build([&] {
        plain = Make("NotAView", root);
        // Off the origin, so that a reset of the position would show.
        plain->SetPosition({1, 1, 1});
        Object* box = Make("Box", plain);
        box->SetLocalScale({4, 8, 1});
        box->AddComponent<BoundingBox>()->Apply();
    });
    EXPECT_EQ(plain->Position(), Vector3(1, 1, 1));
    EXPECT_EQ(plain->LocalScale(), Vector3::One());
}

class GuiTrackTest : public testsupport::GuiTest {
protected:
    GuiTrackTest() {
        Object* eye = Make("GameCamera");
        eye->SetPosition({10, 0, -10});
        gameCamera = eye->AddComponent<Camera>();
        gameCamera->SetOrthographicSize(5);  // 2.8125 units each side of its centre across
        Object* pop = Make("Pop", root);
        pop->SetPosition({1, 1, -2});
        track = pop->AddComponent<game::GuiTrack>();
        track->TrackCamera = gameCamera;
    }
    Camera* gameCamera = nullptr;
    game::GuiTrack* track = nullptr;
};

TEST_F(GuiTrackTest, FollowsAWorldPointOrObjectAsTheGameCameraSeesIt) {
    Frames(1);
    EXPECT_EQ(track->Owner().Position(), Vector3(1, 1, -2)) << "nothing to follow: it stays";

    // The point lies 2.8125 right of and 5 above the camera at x = 10, its full half width and
    // half height, which map to the GUI camera's own 3.6 and 6.4.
    track->Point = {12.8125f, 5, 0};  // the game camera's top right corner
    Frames(1);
    EXPECT_NEAR(track->Owner().Position().x, 3.6f, 1e-4);
    EXPECT_NEAR(track->Owner().Position().y, 6.4f, 1e-4);
    EXPECT_EQ(track->Owner().Position().z, -2) << "its own depth is kept";

    // Point still holds the corner, so landing in the centre shows that the object takes
    // precedence. Its position is also written into Point.
    Object* target = Make("Enemy");
    target->SetPosition({10, 0, 0});
    track->TrackTransform = target;
    Frames(1);
    EXPECT_NEAR(track->Owner().Position().x, 0, 1e-4);
    EXPECT_NEAR(track->Owner().Position().y, 0, 1e-4);
    EXPECT_EQ(track->Point, Vector3(10, 0, 0));
}

class GuiStrikethroughTest : public testsupport::GuiTest {};

TEST_F(GuiStrikethroughTest, BarTakesTheTextWidth) {
    auto* text = Make("Line", root)->AddComponent<TextRenderer>();
    text->SetText("Collect 50 coins");
    Object* bar = Make("Bar", root);
    bar->SetLocalScale({1, 0.1f, 2});
    bar->SetActive(false);
    auto* strike = Make("Strike", root)->AddComponent<game::Strikethrough>();
    strike->Text = text;
    strike->Cube = bar;
    strike->Show();
    EXPECT_TRUE(bar->ActiveSelf());
    // Without this, a text measured as zero wide would satisfy the next check too.
    EXPECT_GT(bar->LocalScale().x, 0.5f);
    EXPECT_EQ(bar->LocalScale(), Vector3(text->TextBounds().Size().x, 0.1f, 2));
    strike->Clear();
    EXPECT_FALSE(bar->ActiveSelf());
}

}  // namespace
