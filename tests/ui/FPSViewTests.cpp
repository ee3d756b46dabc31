/*
 * Checks the frame-rate view's rounding on its own, then its counting in a built GUI, with frames
 * fed by hand first and run by the loop later.
 */
#include <gtest/gtest.h>

#include "support/GuiFixture.h"
#include "ui/FPSView.h"

namespace {

using game::FPSView;

TEST(FPSViewRateTest, RoundsToTheNearestWithHalvesToEven) {
    struct Case {
        int frames;
        float seconds;
        int fps;
    };
    // 21 frames in 2 s are 10.5 and 25 are 12.5, which both go down to the even neighbour, while
    // 23 are 11.5 and go up to 12; zero seconds has to give 0.
    for (const Case& c :
         {Case{11, 0.2f, 55}, Case{21, 2, 10}, Case{23, 2, 12}, Case{25, 2, 12}, Case{11, 0, 0}})
        EXPECT_EQ(FPSView::Rate(c.frames, c.seconds), c.fps) << c.frames << " in " << c.seconds;
}

class FPSViewTest : public testsupport::GuiTest {
protected:
    FPSViewTest() {
        Build([&] { view = AddView<FPSView>("FPS", nullptr, {0, 0, 100, 40}); });
    }
    FPSView* view = nullptr;
};

TEST_F(FPSViewTest, UpdatesEveryEleventhVisibleFrameFromItsLastUpdate) {
    view->Show();
    for (int i = 1; i <= 10; ++i)
        view->CountFrame(0.02f * i);
    EXPECT_EQ(view->FPS, 0);
    view->CountFrame(0.2f);
    EXPECT_EQ(view->FPS, 55);
    EXPECT_EQ(view->frameCount, 0);
    EXPECT_FLOAT_EQ(view->lastTime, 0.2f);

    // Hidden, it counts nothing; the next value measures from its last update.
    view->Hide();
    Frames(30);
    EXPECT_EQ(view->frameCount, 0);
    EXPECT_FLOAT_EQ(view->lastTime, 0.2f);
    view->Show();
    Frames(11);
    EXPECT_EQ(view->frameCount, 0);
    EXPECT_GT(view->lastTime, 0.2f);
    EXPECT_LT(view->FPS, 55) << "41 frames of real time went by since the last update";
}

}  // namespace
