// A new player's first run: the entrance, the tutorial section under it, the hints while the
// character stands in the tutorial area, and what leaving the area opens up.
#include <gtest/gtest.h>

#include <functional>

#include "player/Digger.h"
#include "progression/Tutorial.h"
#include "support/GameFixture.h"
#include "ui/GuiView.h"
#include "ui/LoseView.h"
#include "ui/PauseButtonView.h"
#include "ui/SaveMeView.h"
#include "ui/StartView.h"
#include "world/TileMap.h"
#include "world/Walker.h"

using game::Tutorial;

namespace {

class TutorialGameTest : public testsupport::GameTest {
protected:
    game::Digger* Player() const { return game->Player(); }
    game::GuiView* View() const { return views->TutorialView.Get(); }
    bool Playing(const char* hint) const { return View()->IsPlayingSequence(hint); }
    bool Standing() const {
        const game::Digger* d = Player();
        return d->Walker->IsGrounded && !d->Walker->Moving() && !d->Hitting();
    }
    // Digs straight down until the condition holds; false when it takes too long.
    bool DigUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (Standing()) Player()->MoveDown();
            Frames(1);
        }
        return done();
    }
    bool InSection(int index) const { return Player()->Coord.Section == index && Standing(); }
};

TEST_F(TutorialGameTest, ANewPlayerLearnsToSwipeInTheSectionUnderTheEntrance) {
    Save().SetSaveMeCoins(100);
    Load();
    ASSERT_TRUE(RunUntilReady());
    ASSERT_GE(world->Sections.size(), 2u);
    EXPECT_EQ(world->Sections[0]->Owner().Name(), "Entrance");
    EXPECT_EQ(world->Sections[1]->Owner().Name(), "Tutorial");
    const int tutorial = world->Sections[1]->Index;
    EXPECT_EQ(Player()->Coord.Section, world->Sections[0]->Index);
    EXPECT_FALSE(View()->Visible());
    EXPECT_FALSE(views->StartView->Visible()) << "no title screen before the tutorial is done";

    ASSERT_TRUE(DigUntil([&] { return InSection(tutorial); }));
    EXPECT_TRUE(View()->Visible());
    EXPECT_FALSE(Save().TutorialComplete());
    EXPECT_FALSE(views->PauseButtonView->Visible());

    // A block below: the hint waits for a second of standing still, and a step starts the wait anew.
    Frames(30);
    EXPECT_FALSE(Playing(Tutorial::SwipeDown));
    const game::Coord start = Player()->Coord;
    Player()->MoveRight();
    ASSERT_TRUE(RunWhile([&] { return Player()->Coord == start || !Standing(); }, 120));
    const game::Coord cell = Player()->Coord;
    Frames(40);
    EXPECT_FALSE(Playing(Tutorial::SwipeDown)) << "the step cancelled the first wait";
    ASSERT_TRUE(RunWhile([&] { return !Playing(Tutorial::SwipeDown); }, 60));
    EXPECT_EQ(Player()->Coord, cell);

    // In the air the hint stops, and none starts until the character has landed and stood a second.
    // Lifted a cell up, the character drops back onto the same block.
    Player()->Owner().SetPosition(Player()->Owner().Position() + engine::Vector3(0, 1, 0));
    Player()->Walker->IsGrounded = false;
    Frames(2);
    ASSERT_FALSE(Player()->Walker->IsGrounded);
    EXPECT_FALSE(View()->IsPlaying());
    ASSERT_TRUE(RunWhile([&] { return !Player()->Walker->IsGrounded; }, 180));
    EXPECT_FALSE(View()->IsPlaying());
    ASSERT_TRUE(RunWhile([&] { return !Playing(Tutorial::SwipeDown); }, 90));

    // Digging out of the area completes the tutorial and brings the in-run buttons, pause included.
    ASSERT_TRUE(DigUntil([&] { return Save().TutorialComplete(); }, 300));
    Frames(2);
    EXPECT_TRUE(views->PauseButtonView->Visible());
    EXPECT_TRUE(View()->Hiding() || !View()->Visible());
    Frames(30);
    EXPECT_FALSE(View()->Visible());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "every hint the view was asked for exists";

    // From now on a run with coins that is not continued ends on the end-of-run screen.
    Player()->Coins = 5;
    auto* hazard = Make("Hazard")->AddComponent<game::WorldObject>();
    Player()->OnHit(engine::Vector3::Left(), hazard, nullptr);
    ASSERT_TRUE(RunWhile([&] { return !views->SaveMeView->Visible() && Player()->WaitingSave; }, 300));
    ASSERT_TRUE(views->SaveMeView->Visible()) << "the save-me offer";
    if (auto click = views->SaveMeView->DismissButton->Click) click();
    ASSERT_TRUE(RunWhile([&] { return Player()->WaitingSave; }, 120));
    EXPECT_TRUE(views->LoseView->Visible());
}

}  // namespace
