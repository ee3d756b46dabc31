// The developers' frame-rate button in the game as it is built: a new player's first run, with the
// swipe tutorial under way.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "player/Digger.h"
#include "progression/Tutorial.h"
#include "support/GameFixture.h"
#include "ui/FPSView.h"
#include "ui/GuiButton.h"
#include "ui/LocalizedText.h"
#include "world/TileMap.h"
#include "world/Walker.h"

namespace {

class FPSViewGameTest : public testsupport::GameTest {
protected:
    game::Digger* Player() const { return game->Player(); }
    bool Standing() const {
        const game::Digger* d = Player();
        return d->Walker->IsGrounded && !d->Walker->Moving() && !d->Hitting();
    }
    // A click of the player's mouse on the object, as the desktop program feeds it.
    void Tap(const engine::Object& o) {
        const engine::Vector3 p = gui->GuiCamera->WorldToScreenPoint(o.Position());
        feed.MouseButtonDown(engine::MouseButton::Left, {p.x, p.y});
        Frames(1);
        feed.MouseButtonUp(engine::MouseButton::Left, {p.x, p.y});
        Frames(1);
    }
};

// A tap on the button while the tutorial shows its hint: the frame rate appears at once (it was
// counted all along), a second tap takes it away, and the tutorial neither sees the taps nor moves on.
TEST_F(FPSViewGameTest, DuringTheTutorialItsButtonShowsAndHidesTheFrameRate) {
    Load();
    ASSERT_TRUE(RunUntilReady());
    ASSERT_GE(world->Sections.size(), 2u);
    const int tutorial = world->Sections[1]->Index;
    ASSERT_TRUE(RunWhile(
        [&] {
            if (Player()->Coord.Section == tutorial && Standing()) return false;
            if (Standing()) Player()->MoveDown();
            return true;
        },
        1200));
    game::GuiView* hints = views->TutorialView.Get();
    ASSERT_TRUE(RunWhile([&] { return !hints->IsPlayingSequence(game::Tutorial::SwipeDown); }, 120));

    game::FPSView* fps = views->FPSView.Get();
    engine::Object& number = fps->Text->Owner();
    EXPECT_FALSE(number.ActiveSelf());
    const game::Coord cell = Player()->Coord;
    Tap(fps->Button->Owner());
    EXPECT_TRUE(number.ActiveInHierarchy());
    const std::string shown = fps->Text->Text();
    EXPECT_FALSE(shown.empty()) << "the number was not counted while the button hid it";
    EXPECT_EQ(shown, std::to_string(fps->FPS));
    EXPECT_GT(fps->FPS, 0);

    EXPECT_EQ(Player()->Coord, cell) << "the tap moved the character";
    EXPECT_TRUE(hints->Visible());
    EXPECT_FALSE(Save().TutorialComplete());
    EXPECT_TRUE(hints->IsPlayingSequence(game::Tutorial::SwipeDown)) << "the tap stopped the hint";

    Tap(fps->Button->Owner());
    EXPECT_FALSE(number.ActiveSelf());
    Frames(30);
    EXPECT_EQ(Player()->Coord, cell);
    EXPECT_TRUE(hints->Visible());
    EXPECT_FALSE(Save().TutorialComplete());
}

}  // namespace
