// The character's death in the whole game: slow motion, the save-me offer and how often it comes,
// the revival, and the end of a run that was not continued.
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioMixer.h"
#include "engine/loop/Time.h"
#include "engine/scene/Prefab.h"
#include "game/GameCamera.h"
#include "player/Digger.h"
#include "support/GameFixture.h"
#include "ui/LoseView.h"
#include "ui/SaveMeView.h"
#include "world/TileMap.h"

using engine::Vector3;

namespace {

class DiggerDeathGameTest : public testsupport::GameTest {
protected:
    game::Digger* Player() const { return game->Player(); }
    game::SaveMeView* Offer() const { return views->SaveMeView.Get(); }
    void Kill() {
        hazard = Make("Hazard")->AddComponent<game::WorldObject>();
        Player()->OnHit(Vector3::Left(), hazard, nullptr);
    }
    // Frames until the offer is up (true), or until the death is over without one (false).
    bool WaitForOffer() {
        RunWhile([this] { return !Offer()->Visible() && Player()->WaitingSave; }, 300);
        return Offer()->Visible();
    }
    static void Press(game::GuiButton* button) {
        if (auto click = button->Click) click();
    }
    // Pays for a continue and waits until the character stands again, past its grace.
    void Continue() {
        Press(Offer()->SaveMeCenter.Get());
        ASSERT_TRUE(RunWhile([this] { return Player()->WaitingSave; }, 120));
        Frames(45);
    }
    float WorldVolume() const {
        float volume = 0;
        game->AudioMixer->GetFloat("worldVolume", volume);
        return volume;
    }

    game::WorldObject* hazard = nullptr;
};

TEST_F(DiggerDeathGameTest, ThreeOffersInTheFirstRunThenTwoAfterEachRestart) {
    Save().SetSaveMeCoins(100);
    Load();
    ASSERT_TRUE(RunUntilReady());

    Kill();
    EXPECT_TRUE(Player()->IsDead);
    Frames(3);
    EXPECT_NEAR(engine::Time::TimeScale(), 0.1f, 1e-4f) << "slow motion while down";
    Frames(60);
    EXPECT_FALSE(Offer()->Visible()) << "1.6 s of real time first";
    ASSERT_TRUE(WaitForOffer());
    const game::Coord deathCell = Player()->SavedCoord;
    Continue();
    EXPECT_FALSE(Player()->IsDead);
    EXPECT_EQ(Player()->Coord, deathCell);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(Save().SaveMeCount(), 1);

    for (int offer = 2; offer <= 3; ++offer) {
        Kill();
        ASSERT_TRUE(WaitForOffer()) << "offer " << offer;
        Continue();
    }
    EXPECT_EQ(Save().SaveMeCoins(), 100 - 1 - 2 - 4);

    Kill();
    EXPECT_FALSE(WaitForOffer()) << "the fourth death ends the run";
    EXPECT_TRUE(game->Restarting()) << "no coins this run: straight to a new one";
    EXPECT_EQ(WorldVolume(), -80);

    ASSERT_TRUE(RunUntilReady());
    for (int offer = 1; offer <= 2; ++offer) {
        Kill();
        ASSERT_TRUE(WaitForOffer()) << "after the restart, offer " << offer;
        Continue();
    }
    Kill();
    EXPECT_FALSE(WaitForOffer());
    EXPECT_TRUE(game->Restarting());
}

// The death's flash bursts from the character, not from the middle of the view.
TEST_F(DiggerDeathGameTest, TheDeathFlashBurstsFromTheCharacter) {
    Load();
    ASSERT_TRUE(RunUntilReady());
    engine::ParticleSystem* flash = camera->ScreenFlash.Get();
    ASSERT_NE(flash, nullptr);
    // The view framed away from the character, as the camera's look-ahead frames it.
    camera->Owner().SetPosition(camera->Owner().Position() + Vector3{3, 2, 0});
    const Vector3 at = Player()->Owner().Position();
    Kill();
    EXPECT_TRUE(flash->IsPlaying());
    EXPECT_NEAR(flash->Owner().Position().x, at.x, 1e-3f);
    EXPECT_NEAR(flash->Owner().Position().y, at.y, 1e-3f);
}

TEST_F(DiggerDeathGameTest, ARefusedContinueShowsTheEndOfRunScreenOnlyForARunWithCoinsAfterTheTutorial) {
    struct Case {
        int coins;
        bool tutorialComplete;
        bool endOfRunScreen;
    };
    Save().SetSaveMeCoins(100);
    Load();
    for (const Case& c : {Case{0, true, false}, Case{5, false, false}, Case{5, true, true}}) {
        ASSERT_TRUE(RunUntilReady());
        Save().SetTutorialComplete(c.tutorialComplete);
        Player()->Coins = c.coins;
        Kill();
        ASSERT_TRUE(WaitForOffer());
        Press(Offer()->DismissButton.Get());
        ASSERT_TRUE(RunWhile([this] { return Player()->WaitingSave; }, 120));
        EXPECT_EQ(views->LoseView->Visible(), c.endOfRunScreen) << c.coins << c.tutorialComplete;
        EXPECT_EQ(game->Restarting(), !c.endOfRunScreen) << c.coins << c.tutorialComplete;
        EXPECT_EQ(WorldVolume(), -80);
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        if (c.endOfRunScreen) break;
    }
}

// The end-of-run screen banks the run's depth and clears it; the world, which counts the depth, stops
// at the death, so the body falling on writes nothing back over the banked score.
TEST_F(DiggerDeathGameTest, TheDepthCountStopsAtTheDeathSoTheBankedDepthStaysBanked) {
    Save().SetSaveMeCoins(100);
    Save().SetTutorialComplete(true);
    Load();
    ASSERT_TRUE(RunUntilReady());
    game->StartRunDefault();
    Frames(2);
    // The character some metres down, standing in an empty cell of a lower section.
    game::Coord down = game::Coord::None;
    for (int y = 0; down == game::Coord::None && y < world->Sections[2]->Rows; ++y) {
        for (int x = 1; x < world->Sections[2]->Columns - 1; ++x) {
            const game::Coord c(world->Sections[2]->Index, x, y);
            const game::WorldObject* below = world->GetTile(world->NormalizeCoord(c + game::Coord::Down));
            // On solid ground, not on an enemy that walks off.
            if (!world->GetTile(c) && below && below->Hermetic) {
                down = c;
                break;
            }
        }
    }
    ASSERT_NE(down, game::Coord::None);
    Player()->Owner().SetPosition(world->GetPositionFromCoord(down));
    Player()->MoveCoord(down);
    Frames(10);
    const int depth = Save().ScoreMeters();
    ASSERT_GT(depth, 1);

    Player()->Coins = 5;
    Kill();
    ASSERT_TRUE(WaitForOffer());
    Press(Offer()->DismissButton.Get());
    ASSERT_TRUE(RunWhile([this] { return !views->LoseView->Visible(); }, 300));
    ASSERT_TRUE(RunWhile([this] { return Save().ScoreMeters() != 0; }, 900)) << "banked";
    RunWhile([this] { return Save().BestScore() == 0; }, 900);
    EXPECT_EQ(Save().BestScore(), depth) << "the depth at the death";
    Frames(30);
    EXPECT_EQ(Save().ScoreMeters(), 0);
}

}  // namespace
