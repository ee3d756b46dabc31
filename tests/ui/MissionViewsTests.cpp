// The mission screens on the whole headless game: the banner of a completed mission, the counters of
// the head-up display, the missions panel, the end-of-run review and the daily tasks screen, each
// given a mission table of the test's own.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/SectionTriggers.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "game/GameTime.h"
#include "player/Digger.h"
#include "progression/DailyTaskManager.h"
#include "progression/MissionManager.h"
#include "progression/MissionTable.h"
#include "progression/MissionTypeNames.h"
#include "support/GameFixture.h"
#include "ui/DailyTasksView.h"
#include "ui/InGameMissionCompleteView.h"
#include "ui/InGameStatsView.h"
#include "ui/LoseMissionsView.h"
#include "ui/LoseView.h"
#include "ui/MissionCounter.h"
#include "ui/MissionText.h"
#include "ui/MissionsView.h"
#include "ui/PauseButtonView.h"
#include "ui/PromocodeView.h"
#include "ui/Splash.h"
#include "ui/StartView.h"
#include "world/SectionTemplateLoader.h"
#include "world/WorldObject.h"

using game::MissionType;

namespace {

using Table = std::vector<std::vector<game::Mission>>;

// Loads the game with a mission table of the test's choosing, either up to the title screen or
// into a run. The helpers below report progress and read mission lines in the way the player would
// see them.
class MissionViewsTest : public testsupport::GameTest {
protected:
    // LoadToTitle puts an empty action in place of a section trigger. The triggers are registered
    // for the whole program, so the real ones are put back for the tests that follow.
    ~MissionViewsTest() override { game::RegisterSectionTriggers(); }

    // A returning player on the title screen, the missions being those of the table.
    void LoadToTitle(const Table& table) {
        Save().SetTutorialComplete(true);
        // Has to be set before Load, which is when the hook is called.
        OnBuilt = [] { game::SectionTemplateLoader::RegisterTrigger("CameraFrame", [](engine::Object&) {}); };
        Load();
        missions = game::MissionManager::GetInstance();
        // The game's own missions are replaced after the load but before the game is ready, so
        // what is set up from then on finds only the missions of the test.
        missions->MissionDef.clear();
        game::MissionTable{table}.AddTo(*missions);
        ASSERT_TRUE(RunUntilReady());
        // The splash has to be gone before the title is usable. The 40 frames after it leave time
        // for the title to come in.
        ASSERT_TRUE(RunWhile([this] { return views->Splash->Visible(); }, 120));
        Frames(40);
    }
    void LoadToRun(const Table& table) {
        // A fatal failure inside a helper only leaves that helper. The wrapper passes it on, so no
        // run is started on a game that failed to load.
        ASSERT_NO_FATAL_FAILURE(LoadToTitle(table));
        game->StartRunDefault();
        Frames(40);
    }
    // Follows the saved mission level, so call it again after the level changes instead of keeping
    // the reference. It needs a level that the table still covers.
    game::MissionSet& Set() { return *missions->CurrentMissionSet(); }
    void Report(MissionType type, int times = 1) {
        for (int i = 0; i < times; ++i)
            missions->UpdateProgress(type);
    }
    // Gives a marker in place of a missing line, so an expectation fails with readable text and
    // the test can go on.
    static std::string Line(const game::MissionText* line) {
        return line && line->Text ? line->Text->Text() : "<none>";
    }
    static bool Ticked(const game::MissionText* line) {
        // Asks for the whole chain of parents: a tick that is on inside a hidden line does not
        // count.
        return line && line->Tick && line->Tick->ActiveInHierarchy();
    }
    // The frame (from now) at which each sound of the list first plays, over n frames.
    std::map<int, int> SoundsOver(const std::vector<engine::Ref<engine::AudioSource>>& clips, int n) {
        std::map<int, int> started;
        std::vector<bool> was(clips.size(), false);
        for (int f = 0; f < n; ++f) {
            Frames(1);
            for (size_t i = 0; i < clips.size(); ++i) {
                const bool playing = clips[i] && clips[i]->IsPlaying();
                // Only the change from silent to playing counts, and only the first one, so a clip
                // that is played again does not move its entry.
                if (playing && !was[i] && !started.count(static_cast<int>(i)))
                    started[static_cast<int>(i)] = f;
                was[i] = playing;
            }
        }
        return started;
    }

    game::MissionManager* missions = nullptr;
};

TEST_F(MissionViewsTest, TheBannerShowsTheMissionTicksItWithTheSoundOfItsCountAndGoesAfterTwoSeconds) {
    // The missions are completed out of order, the second one first. That separates the position
    // in the set from the count of completions, which is what picks the sound.
    ASSERT_NO_FATAL_FAILURE(LoadToRun(
        {{{MissionType::BreakFloor, 2}, {MissionType::PassLevel, 1}, {MissionType::KillFirefly, 3}}}));
    game::InGameMissionCompleteView* banner = views->InGameMissionCompleteView.Get();
    ASSERT_EQ(banner->CompleteClip.size(), 3u);

    Report(MissionType::PassLevel);
    EXPECT_TRUE(banner->Visible());
    EXPECT_FALSE(Set().Missions[1].ShownCompleted) << "marked shown a frame later";
    Frames(1);
    EXPECT_TRUE(Set().Missions[1].ShownCompleted);
    ASSERT_TRUE(banner->Text);
    EXPECT_EQ(Line(banner->Text.Get()), "Pass a level");
    EXPECT_FALSE(Ticked(banner->Text.Get()));
    // Ticked 0.3 s later with the first sound: the first mission of the set to be completed.
    const std::map<int, int> first = SoundsOver(banner->CompleteClip, 30);
    // 0.3 s are 18 frames. One frame was already spent before the listening began, which makes
    // frame 18 the nineteenth of the call and the twentieth since the report.
    EXPECT_EQ(first, (std::map<int, int>{{0, 18}}));
    EXPECT_TRUE(Ticked(banner->Text.Get()));
    // Hidden 2 s of real time after the tick, also while the game is paused.
    game::GameTime::Pause();
    // The tick came at frame 18 of 30, so 11 frames had passed since. With 105 more that makes
    // 116, just short of the 120 frames of two seconds, and the next 40 take it past them.
    Frames(105);
    EXPECT_TRUE(banner->Visible());
    Frames(40);
    EXPECT_FALSE(banner->Visible());
    game::GameTime::Resume();

    // The third completion plays the third sound; with only one configured, that one.
    Report(MissionType::BreakFloor, 2);
    // The second banner is still within its two seconds when the third mission is completed, so
    // the third has to take over from it.
    Frames(60);
    Report(MissionType::KillFirefly, 3);
    banner->CompleteClip.resize(1);
    // The start is at 19 and not 18 because here no frame was run between the report and the
    // listening.
    EXPECT_EQ(SoundsOver(banner->CompleteClip, 30), (std::map<int, int>{{0, 19}}));
    EXPECT_EQ(Line(banner->Text.Get()), "Collect 3 fireflies");
}

TEST_F(MissionViewsTest, TheCountersShowTheRunsMissionsOfTwoOrMoreWithTheirKindsIcon) {
    ASSERT_NO_FATAL_FAILURE(LoadToRun(
        {{{MissionType::BreakFloor, 5}, {MissionType::PassLevel, 1}, {MissionType::KillFirefly, 3}}}));
    game::InGameStatsView* stats = views->InGameStatsView.Get();
    // The counters keep the order of the missions, the one of target 1 being left out, so the
    // third mission comes second in this list.
    ASSERT_EQ(stats->CurrentCounters().size(), 2u) << "a mission of target 1 has no counter";
    game::MissionCounter* floors = stats->CurrentCounters()[0].Get();
    game::MissionCounter* fireflies = stats->CurrentCounters()[1].Get();
    EXPECT_EQ(floors->Type, MissionType::BreakFloor);
    EXPECT_EQ(fireflies->Type, MissionType::KillFirefly);
    // The difference is positive, so each further counter hangs below the one before it.
    EXPECT_NEAR(floors->Owner().LocalPosition().y - fireflies->Owner().LocalPosition().y,
                stats->MissionCounterSeparation, 1e-4f);
    // Only the icon of the counter's kind shows.
    int shown = 0;
    for (const auto& icon : floors->TypeIcons) {
        if (icon.Icon->ActiveSelf()) {
            ++shown;
            EXPECT_EQ(icon.Icon->Name(), "BreakFloor");
        }
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(floors->TypeIcons.size(), game::CountedMissionTypes().size()) << "an icon for every kind";

    // Five reports against a target of 3. The counter stays on screen at 3 of 3, since completing
    // a mission does not by itself remove it.
    Report(MissionType::KillFirefly, 5);
    Frames(1);
    EXPECT_EQ(fireflies->CountText->Text(), "3") << "never past the target";
    EXPECT_EQ(fireflies->TotalText->Text(), "3");
    Report(MissionType::BreakFloor, 2);
    Frames(1);
    EXPECT_EQ(floors->CountText->Text(), "2");
    EXPECT_EQ(floors->TotalText->Text(), "5");

    // Reviewed after a death, a mission is counted no more.
    Set().Missions[0].ShownCompletedOnSet = true;
    Frames(2);
    ASSERT_EQ(stats->CurrentCounters().size(), 1u);
    EXPECT_EQ(stats->CurrentCounters()[0]->Type, MissionType::KillFirefly);
}

TEST_F(MissionViewsTest, AnIconNamedAfterNoKindIsLoggedAndSkipped) {
    ASSERT_NO_FATAL_FAILURE(LoadToTitle({{{MissionType::BreakFloor, 5}}}));
    game::MissionCounter* counter = views->InGameStatsView->MissionCounterTemplate.Get();
    // Emptied so that Init has to gather the icons again from the children, now with one more
    // whose name matches no kind.
    counter->TypeIcons.clear();
    Make("Jumping", counter->IconParent.Get());
    counter->Init();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No mission type for icon Jumping"));
    // The stray icon must not cost any of the real ones, nor be entered beside them.
    EXPECT_EQ(counter->TypeIcons.size(), game::CountedMissionTypes().size());
}

TEST_F(MissionViewsTest, ThePanelShowsTheLevelsMissionsAndItsBadgeFromLevelTwo) {
    const Table table{
        {{MissionType::BreakFloor, 10}, {MissionType::PassLevel, 1}},
        {{MissionType::BreakSpike, 3}},
        {{MissionType::KillFirefly, 20}, {MissionType::Pacifist, 2}, {MissionType::BreakFloor, 1}}};
    ASSERT_NO_FATAL_FAILURE(LoadToTitle(table));
    game::MissionsView* panel = views->MissionsView.Get();
    EXPECT_TRUE(panel->Visible()) << "beside the title screen";
    EXPECT_FALSE(panel->LevelParent->ActiveSelf());
    // The wording follows the target: 10 gives a number and the plural, while a target of 1 reads
    // "Pass a level", without a number.
    EXPECT_EQ(Line(panel->MissionTexts[0].Get()), "Break 10 blocks");
    EXPECT_EQ(Line(panel->MissionTexts[1].Get()), "Pass a level");
    // The first set has two missions, so the third line has to be hidden and not left with old
    // text.
    EXPECT_FALSE(panel->MissionTexts[2]->Visible());
    // Both lines share one left edge.
    EXPECT_FLOAT_EQ(panel->MissionTexts[0]->Owner().LocalPosition().x,
                    panel->MissionTexts[1]->Owner().LocalPosition().x);

    // Levels count from 1, so level 3 is the third row of the table. The level is changed before
    // Set() is used, which makes the mark land on that row's last mission.
    Save().SetMissionLevel(3);
    Set().Missions[2].ShownCompleted = true;
    // The panel was already visible and takes up the new level when it is shown again.
    panel->ShowAnimated();
    EXPECT_TRUE(panel->LevelParent->ActiveSelf());
    EXPECT_EQ(panel->LevelText->Text(), "x3");
    EXPECT_EQ(Line(panel->MissionTexts[2].Get()), "Break a block");
    EXPECT_TRUE(Ticked(panel->MissionTexts[2].Get()));
    EXPECT_FALSE(Ticked(panel->MissionTexts[0].Get()));

    // Past the table: only the level and the word that all is done.
    Save().SetMissionLevel(4);
    // The table has three rows, so level 4 has no missions to show and the lines themselves must
    // go too.
    panel->ShowAnimated();
    EXPECT_TRUE(panel->AllCompleteMessage->ActiveSelf());
    EXPECT_FALSE(panel->MissionTexts[0]->Visible());
}

TEST_F(MissionViewsTest, ThePauseButtonBringsThePanelAndContinueTakesItAway) {
    ASSERT_NO_FATAL_FAILURE(LoadToRun({{{MissionType::BreakFloor, 10}}}));
    game::MissionsView* panel = views->MissionsView.Get();
    EXPECT_FALSE(panel->Visible());
    views->PauseButtonView->OnPause();
    Frames(40);
    EXPECT_TRUE(panel->Visible());
    EXPECT_EQ(Line(panel->MissionTexts[0].Get()), "Break 10 blocks");
    // The back request serves as the continue button while the game is paused.
    engine.InjectBackRequest();
    Frames(40);
    EXPECT_FALSE(panel->Visible());
}

TEST_F(MissionViewsTest, TheReviewTicksNewCompletionsApartUnlessSkippedThenChecksTheLevel) {
    const Table table{
        {{MissionType::BreakFloor, 2}, {MissionType::PassLevel, 3}, {MissionType::KillFirefly, 2}},
        {{MissionType::BreakSpike, 3}, {MissionType::KillFirefly, 9}}};
    ASSERT_NO_FATAL_FAILURE(LoadToRun(table));
    game::LoseMissionsView* review = views->LoseMissionsView.Get();
    EXPECT_FALSE(review->ShouldShow());
    // The first and third missions are completed and the second is left open, so the review has
    // news to show but the level cannot end yet.
    Report(MissionType::BreakFloor, 2);
    Report(MissionType::KillFirefly, 2);
    EXPECT_TRUE(review->ShouldShow());

    bool done = false;
    review->StartRoutine(review->ShowAnimatedRoutine([&done] { done = true; }));
    // The first and third lines are ticked 0.4 s apart, with the first and the second sound.
    const std::map<int, int> sounds = SoundsOver(review->CompleteClip, 60);
    // A fatal check, because the next line looks both entries up and at() throws when one is
    // missing.
    ASSERT_EQ(sounds.size(), 2u);
    // 0.4 s are 24 frames, with one frame of tolerance. The third line plays the second sound, so
    // here too the sound goes by the count of ticks and not by the line.
    EXPECT_NEAR(sounds.at(1) - sounds.at(0), 24, 1);
    EXPECT_TRUE(Ticked(review->MissionsTexts()[0].Get()));
    EXPECT_FALSE(Ticked(review->MissionsTexts()[1].Get()));
    EXPECT_TRUE(Ticked(review->MissionsTexts()[2].Get()));
    EXPECT_EQ(Line(review->NextMissionsTexts()[0].Get()), "Break 3 spikes");
    // The review marks what it has shown. That mark is what makes ShouldShow false below, so a
    // later review does not repeat these two.
    EXPECT_TRUE(Set().Missions[0].ShownCompletedOnSet && Set().Missions[2].ShownCompletedOnSet);
    EXPECT_EQ(Save().MissionLevel(), 1) << "one mission is left";
    EXPECT_FALSE(review->ShouldShow()) << "nothing new for the next review";

    ASSERT_TRUE(review->NextButton->Owner().ActiveSelf());
    review->NextButton->Click();
    Frames(40);
    // The callback given to the routine comes only once the review is over, after the button was
    // pressed.
    EXPECT_TRUE(done);
    EXPECT_FALSE(review->Visible());

    // The level's last mission: one back request skips the pause, and the level check moves on.
    game->Restart();
    // Waits for both states, the end of the restart and the game being ready again, since a run
    // can only be started after the two.
    ASSERT_TRUE(RunWhile([this] { return game->Restarting() || !game->Ready(); }, 600));
    game->StartRunDefault();
    Report(MissionType::PassLevel, 3);
    // An empty callback is allowed, for a review that nobody waits for.
    review->StartRoutine(review->ShowAnimatedRoutine({}));
    Frames(3);
    // Sent 3 frames in, during the pause. Three frames later the level has already moved on, much
    // sooner than the pause would have let it.
    engine.InjectBackRequest();
    Frames(3);
    EXPECT_EQ(Save().MissionLevel(), 2) << "the pause was skipped";
    EXPECT_TRUE(Ticked(review->MissionsTexts()[1].Get()));
    engine.InjectBackRequest();
    Frames(40);
    EXPECT_FALSE(review->Visible()) << "the next back request ends the review";
    // The set is now the second row of the table, whose first mission is about spikes.
    EXPECT_EQ(Set().Missions[0].Mission.Type, MissionType::BreakSpike);
}

TEST_F(MissionViewsTest, AtTheEndOfARunTheReviewComesBeforeThePrizeJar) {
    ASSERT_NO_FATAL_FAILURE(LoadToRun({{{MissionType::BreakFloor, 2}}, {{MissionType::BreakSpike, 3}}}));
    Report(MissionType::BreakFloor, 2);
    game::Digger* player = game->Player();
    // Coins and depth give the prize screen something to count, so both screens have a reason to
    // appear and their order can be told.
    player->Coins = 12;
    Save().SetScoreMeters(40);
    // The run is ended by a real hit, so the whole chain from the death to the screens is used and
    // not a direct call to show them.
    player->OnHit(engine::Vector3::Left(), Make("Hazard")->AddComponent<game::WorldObject>(), nullptr);
    // Past the offer to continue, which runs out.
    ASSERT_TRUE(RunWhile([this] { return !views->LoseMissionsView->Visible(); }, 1500));
    EXPECT_FALSE(views->LoseView->Visible());
    // The review is visible before its button works. Click is empty until the review sets it, so
    // it must not be called earlier.
    ASSERT_TRUE(RunWhile([this] { return !views->LoseMissionsView->NextButton->Click; }, 120));
    views->LoseMissionsView->NextButton->Click();
    ASSERT_TRUE(RunWhile([this] { return !views->LoseView->Visible(); }, 120));
    EXPECT_EQ(Save().MissionLevel(), 2);
}

TEST_F(MissionViewsTest, TheDailyTasksOpenFromTheTitleAndThePrizeIsCollectedWithEveryRowDone) {
    ASSERT_NO_FATAL_FAILURE(LoadToTitle({{{MissionType::BreakFloor, 2}}}));
    game::StartView* start = views->StartView.Get();
    ASSERT_TRUE(start->DailyTasksButton->Owner().ActiveInHierarchy()) << "the button is on";
    game::DailyTasksView* daily = views->DailyTasks.Get();
    game::DailyTaskManager* tasks = daily->DailyTaskManager.Get();
    EXPECT_TRUE(Save().HasDailyTimestamp()) << "the load started a window";

    // Fills only the first of the three rows, so the claim further down meets a screen with work
    // left.
    Save().SetDailyAdWatchedCount(tasks->MaxFirstTask);
    start->DailyTasksButton->Click();
    Frames(40);
    ASSERT_TRUE(daily->Visible());
    EXPECT_EQ(tasks->FirstTaskCount->Text(),
              std::to_string(tasks->MaxFirstTask) + " / " + std::to_string(tasks->MaxFirstTask));
    // Just one row counts as done, and ClaimPrize called in this state must change nothing.
    EXPECT_EQ(tasks->CompleteTaskCount, 1);
    daily->ClaimPrize();
    EXPECT_FALSE(Save().DailyPrizeCollected()) << "not with rows left";

    // The other two counts go straight into the saved game while the screen stays open. The claim
    // therefore has to look at the saved counts again and not rely on what was read when the
    // screen opened.
    Save().SetDailyFirefliesCount(tasks->MaxTwoTask);
    Save().SetDailyMetersCount(tasks->MaxThreeTask);
    daily->ClaimPrize();
    EXPECT_TRUE(Save().DailyPrizeCollected());
    Frames(40);
    ASSERT_TRUE(views->PromocodeUI->Visible()) << "the prize button opens the promo-code screen";
    // The screens are left one at a time: the first back request returns to the tasks, the second
    // to the title, where the focus is on the button that opened them.
    engine.InjectBackRequest();
    Frames(40);
    EXPECT_TRUE(daily->Visible());
    engine.InjectBackRequest();
    Frames(40);
    EXPECT_FALSE(daily->Visible());
    EXPECT_EQ(gui->FocusView(), start->DailyTasksButton.Get());
}

}  // namespace
