/*
 * Checks the skip button of a cutscene frame, where a first tap only brings up a hint and a second
 * tap skips while that hint still shows. Taps are made by calling the button's click handler, time
 * passes by running frames, and a counter in the skip callback tells a skip from a mere hint.
 */
#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "support/EngineFixture.h"
#include "ui/CutsceneFrame.h"
#include "ui/GuiButton.h"

namespace {

class CutsceneFrameTest : public testsupport::EngineTest {
protected:
    CutsceneFrameTest() {
        engine::Object* o = Make("CutsceneFrame");
        frame = o->AddComponent<game::CutsceneFrame>();
        frame->SkipButton = Make("SkipButton", o)->AddComponent<game::GuiButton>();
        hint = Make("SkipText", Make("Hint", o));
        frame->SkipText = hint;
        frame->OnSkip = [this] { ++skips; };
        Frames(1);
        frame->Show();
    }
    void Tap() { frame->SkipButton->Click(); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60)); }

    game::CutsceneFrame* frame = nullptr;
    engine::Object* hint = nullptr;
    int skips = 0;
};

TEST_F(CutsceneFrameTest, TheFirstTapShowsTheHintAndASecondWhileItShowsSkips) {
    EXPECT_FALSE(hint->ActiveSelf()) << "the hint starts hidden, whatever showing the frame does";
    Tap();
    EXPECT_TRUE(hint->ActiveSelf());
    EXPECT_EQ(skips, 0) << "one tap only shows the hint";
    // Together with the 4.2 seconds further down, this places the hint's lifetime between the two:
    // still up after 3.5, gone after 4.2.
    Seconds(3.5f);
    Tap();
    EXPECT_EQ(skips, 1);
    EXPECT_FALSE(hint->ActiveSelf());

    // After the hint has gone by itself, a tap shows it again rather than skipping.
    Tap();
    Seconds(4.2f);
    EXPECT_FALSE(hint->ActiveSelf());
    Tap();
    EXPECT_EQ(skips, 1);
    EXPECT_TRUE(hint->ActiveSelf());
    Seconds(2);
    EXPECT_TRUE(hint->ActiveSelf()) << "the hint of the new tap gets its full time";
}

TEST_F(CutsceneFrameTest, TheBackRequestOnAVisibleFrameActsAsATap) {
    EXPECT_TRUE(frame->HandlesMenuButton());
    EXPECT_TRUE(frame->OnMenuButton());
    EXPECT_TRUE(hint->ActiveSelf());
    // The first back request has raised the hint, so this one skips.
    frame->OnMenuButton();
    EXPECT_EQ(skips, 1);
    frame->Hide();
    EXPECT_FALSE(frame->HandlesMenuButton());
}

}  // namespace
