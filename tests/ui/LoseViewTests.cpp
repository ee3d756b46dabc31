// The end-of-run screen on the whole headless game: a run's coins and depth are set on the character
// and the saved game, then the screen is shown as the character's death shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Timeline.h"
#include "player/Digger.h"
#include "services/ServicesHost.h"
#include "support/GameFixture.h"
#include "ui/LoseView.h"
#include "ui/WarningDialog.h"

namespace {

using game::LoseView;

// Replaces the score and advert services with recorders, so a test can count what the screen sends
// out. Start has to be called first in each test: it loads the game and fills in the screen and
// the player.
class LoseViewTest : public testsupport::GameTest {
protected:
    LoseViewTest() {
        game::ServicesHost& services = game::ServicesHost::Instance();
        services.Games.PostScore = [this](int score) { posted.push_back(score); };
        services.Games.NotifyScore = [this](int score) { notified.push_back(score); };
        services.Ads.ShowOrPassAdsIfCan = [this] { ++adOffers; };
    }
    // The recorders hold a pointer to this fixture, so they have to be dropped before it is gone.
    ~LoseViewTest() override { game::ServicesHost::Reset(); }

    // Kept out of the constructor because a fatal assertion may stand only in a function that
    // returns void.
    void Start() {
        Load();
        ASSERT_TRUE(RunUntilReady());
        lose = views->LoseView.Get();
        player = game->Player();
        ASSERT_TRUE(lose && player);
    }
    // The run ends with these coins gathered at this depth, and the screen comes up.
    void EndRun(int coins, int metres) {
        // Coins and depth must be in place before the screen is shown, since showing it starts the
        // count that reads them.
        player->Coins = coins;
        Save().SetScoreMeters(metres);
        lose->ShowAnimated();
    }
    // Banking a run sets its depth back to 0, and that is the sign waited for. With a depth of 0
    // this returns at once, so a run without depth has to wait for CountEnds instead.
    bool UntilBanked() {
        return RunWhile([this] { return Save().ScoreMeters() != 0; }, 200);
    }
    bool CountEnds() {
        return RunWhile([this] { return lose->Counting(); }, 600);
    }
    bool Active(const engine::Ref<engine::Object>& o) const { return o && o->ActiveSelf(); }
    bool Shown(const engine::Ref<game::GuiButton>& b) const { return b && b->Owner().ActiveSelf(); }
    std::string Text(const engine::Ref<game::LocalizedText>& t) const { return t ? t->Text() : "(none)"; }

    LoseView* lose = nullptr;
    game::Digger* player = nullptr;
    std::vector<int> posted, notified;
    int adOffers = 0;
};

TEST_F(LoseViewTest, EachRunStreamsAtItsDepthsRateAndIsBankedOnceWithTheNewBestPostedOnce) {
    Start();
    struct Row {
        int metres;
        float rate;
    };
    // The rate climbs from 1 to 20 over the first 1500 metres, as 1 + 19 * metres / 1500: 750
    // metres give 1 + 9.5 = 10.5. Deeper runs stay at 20. The depths rise from row to row, so each
    // run is a new best and is also the deepest of the day.
    const std::vector<Row> rows{{1, 1 + 19.0f / 1500}, {750, 10.5f}, {1500, 20}, {3000, 20}};
    for (const Row& r : rows) {
        SCOPED_TRACE("metres " + std::to_string(r.metres));
        // Jar and daily count are read anew for each row, because they carry over from one run to
        // the next and grow by 120 each time.
        const int jar = Save().PrizeCoins();
        const int daily = game->CountFireflies();
        EndRun(120, r.metres);
        ASSERT_TRUE(UntilBanked());
        // Checked between banking and the end of the count, while the stream still has the rate of
        // this run.
        EXPECT_NEAR(lose->FlowFireflies->RateOverTime, r.rate, 1e-4f);
        EXPECT_EQ(Save().PrizeCoins(), jar + 120);
        EXPECT_EQ(player->Coins, 0);
        EXPECT_EQ(game->CountFireflies(), daily + 120);
        EXPECT_EQ(game->CountMeters(), r.metres);
        EXPECT_EQ(Text(lose->CoinsPerLevel), "+ 120<sprite=0>");
        ASSERT_TRUE(CountEnds());
        EXPECT_EQ(Text(lose->ScoreText), "+" + std::to_string(r.metres) + " m");
        EXPECT_EQ(Save().PrizeCoins(), jar + 120) << "banked once";
    }
    EXPECT_EQ(posted, (std::vector<int>{1, 750, 1500, 3000}));
    EXPECT_EQ(notified, posted);
    // One offer for each of the four runs.
    EXPECT_EQ(adOffers, 4);
    EXPECT_EQ(Text(lose->BestScoreText), "3000 m");
    EXPECT_TRUE(Active(lose->Buttons) && Active(lose->NewBestContainer));
    EXPECT_FALSE(Active(lose->BestContainer) || Active(lose->MultiplierContainer));
    EXPECT_FALSE(Shown(lose->CompleteButton));
    EXPECT_EQ(lose->DefaultButton(), lose->RestartButton.Get());
    EXPECT_EQ(gui->FocusView(), lose->RestartButton.Get());
    // The whole log is searched, so a warning raised in any of the four runs fails the test.
    for (const auto& e : log.Entries())
        EXPECT_LT(e.level, engine::LogLevel::Warning) << e.message;
}

TEST_F(LoseViewTest, ARunThatEndedAboveTheFirstMetreCountsNothing) {
    Start();
    Save().SetPrizeCoins(1234);
    Save().SetBestScore(40);
    // Coins without depth: the 50 stay with the player, and neither the jar, the daily figures nor
    // the best score of 40 may move.
    EndRun(50, 0);
    ASSERT_TRUE(CountEnds());
    EXPECT_EQ(Save().PrizeCoins(), 1234);
    EXPECT_EQ(player->Coins, 50);
    EXPECT_EQ(game->CountFireflies(), 0);
    EXPECT_EQ(game->CountMeters(), 0);
    EXPECT_EQ(Text(lose->CoinsPerLevel), "+ 0<sprite=0>");
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(Active(lose->BestContainer));
    EXPECT_FALSE(Active(lose->NewBestContainer));
    EXPECT_EQ(Text(lose->BestScoreText), "40 m");
}

TEST_F(LoseViewTest, TheDailyDepthIsTheDeepestRunOfTheDayAndTheFirefliesAddUp) {
    Start();
    // The deeper run comes first, so a depth that was merely overwritten would end at 300. The
    // fireflies are a sum, 20 + 20 = 40.
    for (const int metres : {900, 300}) {
        EndRun(20, metres);
        ASSERT_TRUE(CountEnds());
    }
    EXPECT_EQ(game->CountMeters(), 900);
    EXPECT_EQ(game->CountFireflies(), 40);
}

TEST_F(LoseViewTest, TheJarShowsItsFillRoundedHalvesToEvenAndNeverAHundredShortOfTheGoal) {
    Start();
    struct Row {
        int coins;
        const char* text;
        float level;  // the coins' height in the jar
        float sparks;
    };
    // The goal is 500000 here. 2500 coins are 0.5 % and round to the even 0, 7500 are 1.5 % and
    // round to 2. 497500 are 99.5 %, which would round to 100, but below the goal the text is held
    // at 99. The sparks are half the shown percentage without the fraction, so 2 gives 1 and 99
    // gives 49.
    const std::vector<Row> rows{
        {0, "0%", 0, 0},           {2500, "0%", 0.005f, 0},     {7500, "2%", 0.015f, 1},
        {250000, "50%", 0.5f, 25}, {497500, "99%", 0.995f, 49}, {498000, "99%", 0.996f, 49},
        {500000, "100%", 1, 50},   {750000, "100%", 1, 50}};
    const engine::Object* level = lose->PrizeFillAnimation->Owner().Find("Level");
    ASSERT_TRUE(level);
    for (const Row& r : rows) {
        SCOPED_TRACE("coins " + std::to_string(r.coins));
        Save().SetPrizeCoins(r.coins);
        lose->UpdatePrizeCounter();
        EXPECT_EQ(Text(lose->PrizePercentage), r.text);
        // The level uses the exact share, not the rounded one: 2500 coins already stand at 0.005
        // while the text reads 0%. Beyond the goal it stops at 1.
        EXPECT_NEAR(level->LocalScale().y, r.level, 1e-4f);
        EXPECT_EQ(lose->BottleFireflies->RateOverTime, r.sparks);
    }
}

TEST_F(LoseViewTest, AFullJarKeepsItsCoinsUntilThePrizeIsPaidOnceAndTheThirdGoalIsTheFirstAgain) {
    Start();
    // Only a count of 1 has the goal of a million. The 9 shows that the goals do not alternate,
    // and the -3 that a negative count still gets a usable goal.
    const std::vector<std::pair<int, int>> goals{
        {0, 500000}, {1, 1000000}, {2, 500000}, {9, 500000}, {-3, 500000}};
    for (const auto& [count, goal] : goals) {
        Save().SetPrizeCount(count);
        EXPECT_EQ(LoseView::CurrentPrizeCoins(), goal) << "prize count " << count;
    }

    // With the goal at 500000, the jar lacks exactly the 50 coins this run brings. The depth of 10
    // is needed for them to be banked at all.
    Save().SetPrizeCount(2);
    Save().SetPrizeCoins(499950);
    // Read before the run. The 50 coins go to the jar and not to the player's purse, so the later
    // expectation is this value plus the prize alone.
    const int coins = Save().PlayerCoins();
    EndRun(50, 10);
    ASSERT_TRUE(CountEnds());
    EXPECT_TRUE(lose->HavePrize);
    EXPECT_TRUE(Shown(lose->CompleteButton));
    EXPECT_FALSE(Active(lose->Buttons));
    EXPECT_EQ(lose->DefaultButton(), lose->CompleteButton.Get());
    EXPECT_EQ(Text(lose->PrizePercentage), "100%");
    EXPECT_EQ(Save().PrizeCoins(), 500000) << "the jar holds the prize until it is paid";

    // Shown again (the next death, or after the service dialog): the button is off while counting,
    // and the jar, still full, offers the same prize.
    EndRun(0, 0);
    EXPECT_FALSE(Shown(lose->CompleteButton));
    ASSERT_TRUE(CountEnds());
    EXPECT_TRUE(Shown(lose->CompleteButton));

    gui->OnBackRequested();  // the default button collects
    EXPECT_EQ(Save().PlayerCoins(), coins + 500000);
    EXPECT_EQ(Save().PrizeCount(), 3);
    EXPECT_EQ(Save().PrizeCoins(), 0);
    EXPECT_FALSE(Shown(lose->CompleteButton));
    // Both ways of collecting are tried again after the payment, and the purse must not move.
    lose->CompleteButton->Click();
    lose->OnMenuButton();
    EXPECT_EQ(Save().PlayerCoins(), coins + 500000) << "paid once";

    // Drops the saved game held in memory, so the next reads show what was actually stored.
    // Without it the checks would pass even if the payment had not been written.
    game::SaveGame::ResetInstance();  // what a restart of the program reads
    EXPECT_EQ(Save().PlayerCoins(), coins + 500000);
    EXPECT_EQ(Save().PrizeCount(), 3);
    EXPECT_EQ(Save().PrizeCoins(), 0);
    EXPECT_TRUE(RunWhile([this] { return !game->Restarting(); }, 200))
        << "the prize animation ends in a restart";
}

TEST_F(LoseViewTest, TheBackRequestSkipsTheCountThenRestarts) {
    Start();
    EndRun(30, 200);
    // Waits for the banking first, so the back request cuts short only the animation. The jar
    // already has its 30 coins and must not get them twice.
    ASSERT_TRUE(UntilBanked());
    EXPECT_EQ(gui->FocusView(), lose->SkipButton.Get());
    gui->OnBackRequested();
    Frames(2);
    EXPECT_FALSE(lose->Counting());
    engine::Timeline* fill = lose->GetSequence(LoseView::FillSequence);
    ASSERT_TRUE(fill);
    EXPECT_FALSE(fill->IsPlaying());
    // Skipping takes the fill to its final frame instead of stopping it midway, so the jar shows
    // its end state.
    EXPECT_EQ(fill->Frame(), fill->Length());
    EXPECT_EQ(Save().PrizeCoins(), 30);
    EXPECT_EQ(lose->DefaultButton(), lose->RestartButton.Get());

    // The same request means something else now: the count is over, the default button has become
    // the restart button, and that is what gets pressed.
    gui->OnBackRequested();
    EXPECT_TRUE(game->Restarting());
    EXPECT_TRUE(lose->Hiding());
}

TEST_F(LoseViewTest, ShowingAgainDuringTheCountOrAroundTheServiceDialogCountsTheRunOnce) {
    Start();
    EndRun(40, 300);
    Frames(10);
    // The second showing falls into the opening of the first, where a second count could start
    // beside the first and bank the 40 coins again.
    lose->ShowAnimated();
    ASSERT_TRUE(UntilBanked());

    game::WarningDialog* dialog = views->WarningDialog.Get();
    dialog->Show();
    // The dialog hides the screen and its closing brings it back, which amounts to a third showing
    // of the same run. The 30 frames give the screen time to leave.
    Frames(30);
    EXPECT_FALSE(lose->Visible()) << "the screen steps aside for the dialog";
    dialog->Hide();
    Frames(2);
    EXPECT_TRUE(lose->Visible());
    ASSERT_TRUE(CountEnds());
    EXPECT_EQ(Save().PrizeCoins(), 40);
    EXPECT_EQ(game->CountFireflies(), 40);
    EXPECT_EQ(posted, (std::vector<int>{300}));
    EXPECT_TRUE(Active(lose->Buttons));
}

}  // namespace
