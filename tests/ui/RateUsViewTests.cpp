// The rate-us prompt in the game scene: when it is due, its answers (only the first counts, the back
// request answering later), the thank-you note after a yes shown once whichever comes first of the
// half second and the game's return from the store page, and the wait while the world loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "game/GameTime.h"
#include "game/GameVars.h"
#include "platform/Application.h"
#include "platform/StandInSettings.h"
#include "platform/StorePage.h"
#include "player/Characters.h"
#include "player/GameInput.h"
#include "support/GameFixture.h"
#include "ui/ConfirmExitView.h"
#include "ui/GuiButton.h"
#include "ui/PauseButtonView.h"
#include "ui/PauseView.h"
#include "ui/RateUsView.h"
#include "ui/StandInScreensView.h"
#include "ui/StandInStorePageView.h"
#include "ui/ThankYouView.h"

using engine::DateTime;
using engine::TimeSpan;
using platform::RuntimePlatform;

namespace {

class RateUsTest : public testsupport::GameTest {
protected:
    RateUsTest() {
        // The clock reads the member at each call, so a test moves time by assigning to now.
        // Otherwise time stands still, which lets the tests compare scheduled dates for exact
        // equality.
        DateTime::SetClock([this] { return now; });
        DateTime::SetUtcOffset(TimeSpan::FromHours(0));
        Save().SetTutorialComplete(true);
    }
    ~RateUsTest() override {
        DateTime::ResetClock();
        platform::Application::Reset();
        platform::StandInSettings::Reset();
        game::GameTime::Reset();
    }

    void OwnSecondCharacter() { Save().SetCharacterOwned(game::Characters::List().at(1).Scene, true); }
    // Meets the conditions a test can store: a second character, a time one minute past and no
    // opt-out. The platform is the remaining condition and is set apart from these.
    void MakeDue() {
        OwnSecondCharacter();
        Save().SetNextRateUsTime(now - TimeSpan::FromMinutes(1));
        Save().SetRateUsDisabled(false);
    }
    // A run under way and the prompt due.
    void StartRun() {
        Load();
        ASSERT_TRUE(RunUntilReady());
        game->StartRunDefault();
        Frames(30);
        prompt = views->RateUs.Get();
        ASSERT_NE(prompt, nullptr);
        // Comes last, when the run is already under way, so the prompt is not yet due while the
        // scene loads.
        MakeDue();
    }
    // The level ends and the prompt comes up; true once its intro has played and its end action run.
    bool Ask() {
        game->OnLevelComplete();
        // The prompt has to be visible as soon as the level completes; the wait is only for its
        // intro. A prompt that stays away and an intro that never ends both give false.
        if (!prompt->Visible() || !RunWhile([this] { return prompt->IsPlayingSequence("Intro"); }, 120))
            return false;
        Frames(1);
        return true;
    }
    static void Press(game::GuiButton* button) {
        if (button && button->Click) {
            // Calls a copy, because the action may replace or clear the button's Click while it is
            // still running.
            auto click = button->Click;
            click();
        }
    }
    bool GameInputOpen() const { return game::GameInput::Instance().Enabled(); }
    bool PauseButtonShown() const { return views->PauseButtonView->Visible(); }
    // Runs frames one at a time and counts the times the thank-you note came up (its intro started,
    // so a note shown again over itself counts too).
    int NotesShownOver(int frames) {
        const game::ThankYouView* note = views->ThankYou.Get();
        const auto intro = [note] { return note->IsPlayingSequence("Intro"); };
        int shown = 0;
        for (int i = 0; i < frames; ++i) {
            // Counts a frame only if the intro was idle before it and plays after it. An intro
            // seen as off, on, on, off, on therefore counts as two, however many frames each one
            // lasts.
            const bool before = intro();
            Frames(1);
            shown += !before && intro() ? 1 : 0;
        }
        return shown;
    }

    DateTime now{2026, 6, 1, 12, 0, 0};
    game::RateUsView* prompt = nullptr;
};

TEST_F(RateUsTest, IsDueOnlyOnAPhoneWithTwoCharactersOwnedOnceItsTimeHasPassed) {
    enum class Next { Default, Past, Future };
    struct Case {
        const char* name;
        bool secondCharacter;
        Next next;
        bool disabled;
        RuntimePlatform platform;
        bool due;
    };
    // The first three cases are due; each later one breaks a single condition, so a failure points
    // to the condition that was missed.
    const Case cases[] = {
        {"due on Android", true, Next::Past, false, RuntimePlatform::Android, true},
        {"due on the iPhone", true, Next::Past, false, RuntimePlatform::IPhonePlayer, true},
        {"due in the editor", true, Next::Past, false, RuntimePlatform::Editor, true},
        {"one character owned", false, Next::Past, false, RuntimePlatform::Android, false},
        {"never scheduled", true, Next::Default, false, RuntimePlatform::Android, false},
        {"not yet", true, Next::Future, false, RuntimePlatform::Android, false},
        {"disabled", true, Next::Past, true, RuntimePlatform::Android, false},
        {"on a desktop build", true, Next::Past, false, RuntimePlatform::LinuxPlayer, false},
    };
    for (const Case& c : cases) {
        // Drops what the previous case set, so the owned count starts from one character again and
        // the case named "never scheduled" really has the default time.
        game::SaveGame::ResetInstance();
        if (c.secondCharacter) OwnSecondCharacter();
        EXPECT_EQ(game::Characters::OwnedCount(), c.secondCharacter ? 2 : 1) << c.name;
        // One second to either side of now keeps the past and future cases close to the boundary.
        if (c.next == Next::Past) Save().SetNextRateUsTime(now - TimeSpan::FromSeconds(1));
        if (c.next == Next::Future) Save().SetNextRateUsTime(now + TimeSpan::FromSeconds(1));
        Save().SetRateUsDisabled(c.disabled);
        platform::Application::SetPlatform(c.platform);
        EXPECT_EQ(game::RateUsView::ShouldShow(), c.due) << c.name;
    }
    // The default date stays in the future however late the clock runs.
    game::SaveGame::ResetInstance();
    OwnSecondCharacter();
    platform::Application::SetPlatform(RuntimePlatform::Android);
    // Even the latest time the clock can give must not reach the default schedule, so an
    // unscheduled prompt never falls due by itself.
    now = DateTime::MaxValue();
    EXPECT_FALSE(game::RateUsView::ShouldShow());
}

TEST_F(RateUsTest, EachAnswerSettlesThePromptAndOnlyTheFirstPressCounts) {
    // The first three values index the buttons array below, so both must keep the same order. Back
    // has no button and is handled before the array is indexed.
    enum class Answer { Later, Never, Yes, Back };
    struct Case {
        const char* name;
        Answer answer;
        bool disabled;
        bool rescheduled;
        size_t urls;
    };
    // Later moves the next time and leaves the prompt enabled. Never and yes disable it and leave
    // the time where MakeDue put it, one minute ago. Only yes opens an address.
    const Case cases[] = {
        {"later", Answer::Later, false, true, 0},
        {"never", Answer::Never, true, false, 0},
        {"yes", Answer::Yes, true, false, 1},
        {"the back request answers later", Answer::Back, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the addresses opened by the case before, as the count below is per case.
        platform::Application::Reset();
        StartRun();
        ASSERT_TRUE(Ask());
        EXPECT_FALSE(GameInputOpen()) << "the game input is shut while the prompt waits";
        EXPECT_FALSE(PauseButtonShown()) << "the in-game buttons are hidden";
        EXPECT_EQ(gui->FocusView(), prompt->YesButton.Get()) << "the focus is on yes once the intro ends";

        game::GuiButton* buttons[] = {prompt->LaterButton.Get(), prompt->NeverButton.Get(),
                                      prompt->YesButton.Get()};
        if (c.answer == Answer::Back) {
            engine.InjectBackRequest();
        } else {
            Press(buttons[static_cast<int>(c.answer)]);
        }
        // Every other answer and a back request after the first, while the prompt shows, change nothing.
        for (game::GuiButton* b : buttons)
            Press(b);
        engine.InjectBackRequest();
        Frames(1);
        EXPECT_TRUE(prompt->Visible()) << "its outro is still playing";
        EXPECT_FALSE(views->ConfirmExit->Visible() || views->PauseView->Visible())
            << "the prompt took the back requests";

        EXPECT_EQ(Save().RateUsDisabled(), c.disabled);
        // Exact equality works because the clock stands still: a later answer schedules from the
        // very same now the test reads.
        EXPECT_EQ(Save().NextRateUsTime(),
                  c.rescheduled ? now + game::GameVars::TimeBetweenRateUs : now - TimeSpan::FromMinutes(1));
        EXPECT_EQ(platform::Application::OpenedUrls().size(), c.urls);
        // After a yes the store page is open and the game paused, so both are undone before the
        // frames in which the outro must finish.
        platform::StorePage::Close();
        game::GameTime::Resume();
        Frames(60);
        EXPECT_FALSE(prompt->Visible());
        EXPECT_TRUE(GameInputOpen());
        // A yes sent the game to the background, which paused it.
        EXPECT_EQ(PauseButtonShown(), c.answer != Answer::Yes);
        EXPECT_FALSE(game::RateUsView::ShouldShow()) << "a week on, or never again";
    }
}

TEST_F(RateUsTest, AfterAYesTheThankYouNoteShowsOnceWhicheverComesFirst) {
    // Back from the store page before the half second: the return shows the note. The game paused
    // as it went to the background, so the half second ends only once the player resumes.
    StartRun();
    ASSERT_TRUE(Ask());
    Press(prompt->YesButton.Get());
    // The yes takes effect in two steps: after one frame the note is owed, and after the next the
    // store page is open and the game has paused.
    Frames(1);
    EXPECT_TRUE(prompt->ThankYouOwed());
    Frames(1);
    EXPECT_TRUE(platform::StorePage::IsOpen());
    EXPECT_TRUE(game::GameTime::Paused()) << "the game paused on its way to the background";
    EXPECT_EQ(NotesShownOver(10), 0);
    platform::StorePage::Close();
    EXPECT_EQ(NotesShownOver(2), 1);
    EXPECT_FALSE(prompt->ThankYouOwed());
    game::GameTime::Resume();
    // Ninety frames are one and a half seconds at sixty a second, well past the half second, so a
    // second note would have had time to appear.
    EXPECT_EQ(NotesShownOver(90), 0) << "the half second finds the note shown";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(RateUsTest, TheDesktopsStandInStorePageKeepsTheGameInTheBackgroundUntilThePlayerGoesBack) {
    platform::StandInSettings::Current().Screens = true;
    StartRun();
    const auto holders = gui->Owner().GetComponentsInChildren<game::StandInScreensView>(true);
    ASSERT_EQ(holders.size(), 1u);
    const game::StandInStorePageView* page = holders.front()->StorePage.Get();
    ASSERT_TRUE(Ask());
    Press(prompt->YesButton.Get());
    Frames(2);
    EXPECT_TRUE(page->Visible());
    EXPECT_TRUE(game::GameTime::Paused());
    // Runs thirty frames longer than UnseenSeconds at sixty frames a second, so a page that closed
    // by itself after that time would be caught.
    EXPECT_EQ(NotesShownOver(static_cast<int>(platform::StorePage::UnseenSeconds * 60) + 30), 0)
        << "the page waits for the player";
    EXPECT_TRUE(platform::StorePage::IsOpen());
    // One back request closes the page and brings the note, while the pause menu that came up with
    // the background stays open.
    engine.InjectBackRequest();
    EXPECT_EQ(NotesShownOver(3), 1);
    EXPECT_FALSE(page->Visible());
    EXPECT_FALSE(platform::StorePage::IsOpen());
    EXPECT_TRUE(views->PauseView->Visible()) << "the back request went to the page, not to the pause menu";
}

TEST_F(RateUsTest, AStorePageThatCannotOpenIsLoggedAndTheHalfSecondShowsTheNoteOnce) {
    StartRun();
    platform::StorePage::SetStoreId("");
    ASSERT_TRUE(Ask());
    Press(prompt->YesButton.Get());
    Frames(1);
    EXPECT_TRUE(Save().RateUsDisabled());
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "the game has no store id"));
    // Taken one frame after the press, so the measured delay can differ a little from the
    // constant; the tolerance of 0.05 is three frames at sixty a second.
    const float yesAt = GameTime();
    RunWhile([this] { return !views->ThankYou->Visible(); }, 120);
    EXPECT_NEAR(GameTime() - yesAt, game::RateUsView::ThankYouDelay, 0.05f);
    EXPECT_FALSE(prompt->ThankYouOwed());
    Frames(30);
    // The game's return later on finds the note shown.
    engine.InjectAppPause(true);
    Frames(1);
    // The game resumes before the return is reported, so its time runs during the sixty frames in
    // which no further note may appear.
    game::GameTime::Resume();
    engine.InjectAppPause(false);
    EXPECT_EQ(NotesShownOver(60), 0);
}

TEST_F(RateUsTest, WaitsWhileTheWorldLoadsAndAsksAgainOnceItHasLoaded) {
    // Both passes begin with the prompt due. The second disables it during the load, which shows
    // that the conditions are looked at again after the wait and not only before it.
    for (bool disabledMeanwhile : {false, true}) {
        SCOPED_TRACE(disabledMeanwhile ? "disabled while loading" : "still due");
        game::SaveGame::ResetInstance();
        Load();
        // Stops at the first frame in which the world is loading, so the routine below starts in
        // the middle of a load.
        ASSERT_TRUE(RunWhile([this] { return !world->IsLoading(); }, 120));
        MakeDue();
        prompt = views->RateUs.Get();
        game->StartRoutine(game->Hooks.RateUsShowRoutine());
        Frames(5);
        // If the load were already over, the hidden prompt checked next would prove nothing about
        // waiting.
        ASSERT_TRUE(world->IsLoading());
        EXPECT_FALSE(prompt->Visible());
        if (disabledMeanwhile) Save().SetRateUsDisabled(true);
        ASSERT_TRUE(RunWhile([this] { return world->IsLoading(); }));
        Frames(1);
        EXPECT_EQ(prompt->Visible(), !disabledMeanwhile);
    }
}

}  // namespace
