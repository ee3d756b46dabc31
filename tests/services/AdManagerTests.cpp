#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Preferences.h"
#include "engine/loop/Time.h"
#include "game/GameTime.h"
#include "game/SaveGame.h"
#include "platform/Consent.h"
#include "platform/MainThread.h"
#include "platform/MobileAds.h"
#include "platform/StandInSettings.h"
#include "services/AdManager.h"
#include "services/ServicesHost.h"
#include "support/EngineFixture.h"

namespace {

using platform::AdKind;
using platform::StandInSettings;

constexpr AdKind AllKinds[] = {AdKind::Interstitial, AdKind::AppOpen, AdKind::Rewarded,
                               AdKind::RewardedInterstitial};

// The advertising manager on its own object, with the stand-ins answering by their settings (quick
// answers, short advertisements) and the game's side recorded.
class AdManagerTest : public testsupport::EngineTest {
protected:
    // Storage is opened in a temporary folder before the save instance is reset, so the test works
    // on its own preferences file.
    AdManagerTest() {
        engine::Preferences::Instance().Open(prefsDir.Path() / "preferences.json");
        game::SaveGame::ResetInstance();
        game::GameTime::Reset();
        Reset();
        // These values must follow Reset, which puts the settings back to their defaults.
        settings().AdLatency = 0.5;
        settings().AdSeconds = 2;
        game::ServicesHost::GameParts& side = game::ServicesHost::Instance().Game;
        // The hooks capture the fixture and must not be called after it is gone; the destructor
        // resets the host that holds them.
        side.CountWatchedAd = [this] { ++watched; };
        side.ShowConsentError = [this](const std::string& message) { popup.push_back(message); };
        side.SetPrivacyButtonInteractable = [this](bool on) { privacy.push_back(on); };
        manager = Make("AdManager")->AddComponent<game::AdManager>();
        Frames(1);
    }
    ~AdManagerTest() override {
        Reset();
        // The app-open test installs a clock that reads a local variable of its body, so the clock
        // must not stay in place for later tests.
        engine::DateTime::SetClock(nullptr);
        game::ServicesHost::Reset();
        game::SaveGame::ResetInstance();
        game::GameTime::Reset();
    }
    // Also called between the cases of the consent test, which needs its form and load counts to
    // start from zero.
    static void Reset() {
        StandInSettings::Reset();
        platform::ConsentInformation::Reset();
        platform::MobileAds::Reset();
    }
    static StandInSettings& settings() { return StandInSettings::Current(); }
    // Counts sixty frames to the second and adds one, so an event due exactly at the end has its
    // frame: 0.5 s gives 31 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 60) + 1); }
    // Keeps the order of AllKinds, so a comparison with four equal numbers checks every kind at
    // once.
    static std::vector<int> Loads() {
        std::vector<int> n;
        for (AdKind k : AllKinds)
            n.push_back(platform::MobileAds::LoadCount(k));
        return n;
    }
    // Consent given, the service started and every kind loaded.
    void StartLoaded() {
        settings().Consent = platform::ConsentRegion::NotRequired;
        manager->Init();
        // Two seconds leave room for the consent answer and the loads that follow it, at a latency
        // of half a second.
        Seconds(2);
        // A failed ASSERT here leaves this helper but not the test that called it, so the test's
        // later lines still run.
        ASSERT_TRUE(manager->Initialized());
        ASSERT_TRUE(manager->IsVideoAvailable(true));
    }
    // Counts entries that contain the text, not exact matches, so a message can be checked by its
    // beginning alone.
    int Logged(const std::string& text) const {
        int n = 0;
        for (const auto& e : log.Entries())
            n += e.message.find(text) != std::string::npos;
        return n;
    }

    testsupport::TempDir prefsDir;
    game::AdManager* manager = nullptr;
    int watched = 0;
    std::vector<std::string> popup;
    // Keeps the values in the order they were sent, so back() is the button's present state and an
    // empty list means it was never set.
    std::vector<bool> privacy;
};

TEST_F(AdManagerTest, NothingIsRequestedUntilConsentAllowsIt) {
    struct Case {
        platform::ConsentRegion region;
        platform::ConsentAnswer form;
        int formsShown;
        int loadsEach;
    };
    const Case cases[] = {
        {platform::ConsentRegion::Required, platform::ConsentAnswer::Consent, 1, 1},
        // Dismissed without consent: no request at all, and the form comes again next time.
        {platform::ConsentRegion::Required, platform::ConsentAnswer::Decline, 1, 0},
        {platform::ConsentRegion::NotRequired, platform::ConsentAnswer::Decline, 0, 0 + 1},
        {platform::ConsentRegion::Obtained, platform::ConsentAnswer::Decline, 0, 1},
    };
    for (const Case& c : cases) {
        // Puts both enum values into one number, so region 2 with form answer 1 would be traced as
        // 21.
        SCOPED_TRACE(static_cast<int>(c.region) * 10 + static_cast<int>(c.form));
        Reset();
        // One manager serves all the cases, and Init gathers no consent while it counts as
        // initialized, so the flag is lowered first.
        manager->SetInitialized(false);
        // Reset has just cleared the fixture's latency, so it is set again.
        settings().AdLatency = 0.5;
        settings().Consent = c.region;
        settings().ConsentForm = c.form;
        manager->Init();
        // Twenty frames are a third of a second, less than the half-second latency, so no answer
        // can have arrived yet.
        Frames(20);
        EXPECT_EQ(Loads(), std::vector<int>(4, 0)) << "before the consent service has answered";
        Seconds(3);
        EXPECT_EQ(platform::ConsentForm::ShownCount(), c.formsShown);
        EXPECT_EQ(Loads(), std::vector<int>(4, c.loadsEach));
        EXPECT_EQ(manager->Initialized(), c.loadsEach > 0);
    }
    EXPECT_TRUE(popup.empty()) << "no failure reached the player";
}

TEST_F(AdManagerTest, AConsentErrorReachesThePopupAndIsRetriedInTenSecondsOfGameTime) {
    settings().Consent = platform::ConsentRegion::Error;
    manager->Init();
    // The error arrives after about half a second, so about half a second of the retry wait has
    // also passed when this returns.
    Seconds(1);
    ASSERT_EQ(popup.size(), 1u);
    EXPECT_EQ(popup[0], "The consent information could not be updated.");
    ASSERT_FALSE(privacy.empty());
    EXPECT_TRUE(privacy.back()) << "the privacy button can be used after an error";
    EXPECT_EQ(Logged("Failed to gather consent with error: The consent information could not be updated."),
              1);
    EXPECT_EQ(platform::ConsentInformation::UpdateCount(), 1);

    // A paused game waits, however long.
    engine::Time::SetTimeScale(0);
    // These are thirty seconds of frames at time scale 0, so a retry timed by frames or real time
    // would show up as a second update.
    Seconds(30);
    EXPECT_EQ(platform::ConsentInformation::UpdateCount(), 1);
    engine::Time::SetTimeScale(1);
    // With the half second already waited, this makes about 8.5 s of game time, still short of
    // ten.
    Seconds(8);
    EXPECT_EQ(platform::ConsentInformation::UpdateCount(), 1);
    // Brings the wait to about 10.5 s, just past the retry.
    Seconds(2);
    EXPECT_EQ(platform::ConsentInformation::UpdateCount(), 2) << "retried 10 s of game time after the error";

    // Once the service answers, consent and the ads go on.
    settings().Consent = platform::ConsentRegion::NotRequired;
    // The count of 3 means the second attempt failed as well, so this covers another full
    // ten-second wait before the attempt that succeeds.
    Seconds(11);
    EXPECT_EQ(platform::ConsentInformation::UpdateCount(), 3);
    Seconds(2);
    EXPECT_TRUE(manager->Initialized());
    EXPECT_EQ(Loads(), std::vector<int>(4, 1));
    EXPECT_FALSE(privacy.back()) << "no privacy options where the player has none";
}

TEST_F(AdManagerTest, ThePrivacyButtonOpensTheFormWhereThePlayerHasOptions) {
    settings().Consent = platform::ConsentRegion::Required;
    manager->Init();
    Seconds(2);
    ASSERT_TRUE(privacy.back());
    // Init has already had a chance to show the consent form, so the privacy form is counted from
    // here.
    const int shown = platform::ConsentForm::ShownCount();
    manager->OpenPrivacyOptions();
    Seconds(1);
    EXPECT_EQ(platform::ConsentForm::ShownCount(), shown + 1);
    EXPECT_EQ(Logged("Showing privacy options form."), 1);
    EXPECT_EQ(Logged("Privacy form opened successfully."), 1);

    settings().Consent = platform::ConsentRegion::NotRequired;
    // Consent is forgotten and the flag lowered so that Init asks again and picks up the new
    // region, where the player has no options.
    manager->ResetConsentInformation();
    manager->SetInitialized(false);
    manager->Init();
    Seconds(2);
    manager->OpenPrivacyOptions();
    Seconds(1);
    // The text stops at the colon, so the check does not depend on the error that follows it.
    EXPECT_EQ(Logged("Failed to show consent privacy form with error: "), 1);
    EXPECT_EQ(popup.size(), 1u) << "the failure shows in the popup";
}

TEST_F(AdManagerTest, ARewardedShowingAnswersOnceAtItsClose) {
    struct Case {
        platform::AdViewer viewer;
        int successes;
        int errors;
        int watchedAds;
    };
    const Case cases[] = {
        {platform::AdViewer::Watch, 1, 0, 1},
        {platform::AdViewer::Close, 0, 1, 0},
        // A click only counts: the reward that follows still saves the player.
        {platform::AdViewer::Click, 1, 0, 1},
        {platform::AdViewer::Fail, 0, 1, 0},
    };
    StartLoaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.viewer));
        // From the second case on, this relies on the video loaded after the previous showing,
        // even when that showing failed.
        ASSERT_TRUE(manager->IsVideoAvailable(true));
        settings().AdWatch = c.viewer;
        watched = 0;
        const int loadsBefore = platform::MobileAds::LoadCount(AdKind::Rewarded);
        int successes = 0, errors = 0;
        manager->ShowVideoAds(
            true, [&] { ++successes; }, [&] { ++errors; });
        // The showing lasts two seconds, so this falls in its middle; a showing that fails has no
        // close to wait for and has answered by now.
        Seconds(0.5);
        EXPECT_EQ(successes + errors, c.viewer == platform::AdViewer::Fail ? 1 : 0)
            << "no answer before the close";
        // Runs past the close at two seconds and the request for the next video.
        Seconds(3);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(watched, c.watchedAds);
        EXPECT_EQ(platform::MobileAds::LoadCount(AdKind::Rewarded), loadsBefore + 1) << "one new video";
        Seconds(1);
    }
}

TEST_F(AdManagerTest, ShowingWithoutARewardOrWithoutAVideoAnswersAtOnce) {
    int successes = 0, errors = 0;
    // Init has not run, so no video exists, and the error callback must run inside the call
    // because no frame passes before the check.
    manager->ShowVideoAds(
        true, [&] { ++successes; }, [&] { ++errors; });
    EXPECT_EQ(errors, 1) << "nothing loaded";
    StartLoaded();
    // Without a reward the success callback runs at once and the loaded video is kept, as the last
    // check confirms.
    manager->ShowVideoAds(
        false, [&] { ++successes; }, [&] { ++errors; });
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(platform::MobileAds::CurrentShowing(), nullptr) << "nothing is shown";
    EXPECT_TRUE(manager->IsVideoAvailable(true));
}

TEST_F(AdManagerTest, OneLoadPerKindIsInFlightAndAReplacedAdIsDestroyed) {
    StartLoaded();
    // Holding a shared pointer keeps the old advertisement readable after the manager has replaced
    // it.
    std::shared_ptr<platform::FullScreenAd> first = manager->LoadedAd(AdKind::Rewarded);
    settings().AdLatency = 1;
    // No frame passes between the three requests, so they fall within one load: one from
    // StartLoaded plus one here makes 2.
    for (int i = 0; i < 3; ++i)
        manager->RequestVideoAd();
    EXPECT_EQ(platform::MobileAds::LoadCount(AdKind::Rewarded), 2);
    EXPECT_FALSE(first->Destroyed()) << "still the one to show until the next arrives";
    Seconds(1.5);
    ASSERT_NE(manager->LoadedAd(AdKind::Rewarded), first);
    EXPECT_TRUE(first->Destroyed());

    // A failed load is tried again 10 s of game time later, once.
    settings().Ads = platform::AdFill::NoFill;
    manager->RequestAdmobInterstitial();
    // The load fails after one second, which leaves half a second already counted towards the
    // retry.
    Seconds(1.5);
    EXPECT_EQ(Logged("Interstitial ad failed to load."), 1);
    EXPECT_EQ(manager->LoadedAd(AdKind::Interstitial), nullptr);
    // About 8.5 s after the failure no retry is due; the two seconds that follow take it to 10.5 s
    // and the third load.
    Seconds(8);
    EXPECT_EQ(platform::MobileAds::LoadCount(AdKind::Interstitial), 2);
    Seconds(2);
    EXPECT_EQ(platform::MobileAds::LoadCount(AdKind::Interstitial), 3);
}

TEST_F(AdManagerTest, AppOpenAdsShowOncePerReturnAndNeverWhenExpired) {
    engine::DateTime now = engine::DateTime::UtcNow();
    // The clock stands still unless the test moves it, and it is installed before loading so that
    // the advertisement's age is measured on it.
    engine::DateTime::SetClock([&] { return now; });
    StartLoaded();
    settings().AdWatch = platform::AdViewer::Watch;
    for (int i = 0; i < 5; ++i)
        manager->RequestAppOpenAd();
    EXPECT_EQ(platform::MobileAds::LoadCount(AdKind::AppOpen), 2) << "one request in flight";
    // Lets the replacement arrive, so the handler below is attached to the advertisement that will
    // be shown.
    Seconds(1);

    auto away = [&] {
        engine.InjectAppPause(true);
        Frames(2);
        engine.InjectAppPause(false);
        Frames(2);
    };
    int opened = 0;
    manager->LoadedAd(AdKind::AppOpen)->OnAdFullScreenContentOpened.Add([&] { ++opened; });
    // Three returns take twelve frames, a fifth of a second, so the first showing is still open
    // and no new advertisement has loaded for the others.
    away();
    away();
    away();
    Frames(2);
    EXPECT_EQ(opened, 1) << "the one loaded ad, at the first return";
    EXPECT_EQ(Logged("App State is Foreground"), 3);
    // Covers the rest of the two-second showing and the half-second load after it.
    Seconds(4);
    ASSERT_NE(manager->LoadedAd(AdKind::AppOpen), nullptr) << "requested again after its close";

    // Over four hours old: not shown, destroyed, and a fresh one asked for.
    std::shared_ptr<platform::FullScreenAd> stale = manager->LoadedAd(AdKind::AppOpen);
    int staleOpened = 0;
    stale->OnAdFullScreenContentOpened.Add([&] { ++staleOpened; });
    const int loads = platform::MobileAds::LoadCount(AdKind::AppOpen);
    // 4.01 hours is 36 seconds past the four-hour limit.
    now = now + engine::TimeSpan::FromHours(4.01);
    away();
    Frames(2);
    EXPECT_EQ(staleOpened, 0);
    EXPECT_TRUE(stale->Destroyed());
    EXPECT_EQ(platform::MobileAds::LoadCount(AdKind::AppOpen), loads + 1);
    Seconds(1);
    EXPECT_TRUE(manager->IsAppOpenAdAvailable());
}

TEST_F(AdManagerTest, RemoveAdsThenInitGathersConsentAgainAndReloadsEveryKind) {
    StartLoaded();
    // Slow motion and a pause are both set, so RemoveAds has to clear two separate holds on time.
    game::GameTime::Slow(0.1f, game::SlowMoPriority::Game);
    game::GameTime::Pause();
    ASSERT_EQ(engine::Time::TimeScale(), 0);
    std::shared_ptr<platform::FullScreenAd> video = manager->LoadedAd(AdKind::Rewarded);
    const int updates = platform::ConsentInformation::UpdateCount();

    manager->RemoveAds();
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(game::GameTime::Paused());
    EXPECT_EQ(game::GameTime::GetTimeScale(game::SlowMoPriority::Game), 1) << "time is the game time's again";
    EXPECT_TRUE(video->Destroyed());
    for (AdKind k : AllKinds)
        EXPECT_EQ(manager->LoadedAd(k), nullptr);

    manager->Init();
    Seconds(2);
    EXPECT_EQ(platform::ConsentInformation::UpdateCount(), updates) << "still initialized: nothing again";
    manager->SetInitialized(false);
    manager->Init();
    Seconds(2);
    EXPECT_EQ(platform::ConsentInformation::UpdateCount(), updates + 1);
    // One load per kind comes from StartLoaded and one from the last Init; the Init in between,
    // made while still initialized, added none.
    EXPECT_EQ(Loads(), std::vector<int>(4, 2));
    for (AdKind k : AllKinds)
        EXPECT_NE(manager->LoadedAd(k), nullptr);
}

TEST_F(AdManagerTest, ClicksCountNothingWhileTheBanIsSwitchedOff) {
    StartLoaded();
    game::ServicesHost::GameParts& side = game::ServicesHost::Instance().Game;
    // Both dialogs share one counter, so zero rules out the warning as well as the ban.
    int dialogs = 0;
    side.ShowWarningBeforeBanAd = [&] { ++dialogs; };
    side.ShowBanAd = [&] { ++dialogs; };
    settings().AdWatch = platform::AdViewer::Click;
    for (int i = 0; i < 4; ++i) {
        manager->ShowInterstitial();
        // Empty callbacks are passed, so the manager must cope with a caller that wants no answer.
        manager->ShowVideoAds(true, {}, {});
        Seconds(4);
    }
    EXPECT_EQ(game::SaveGame::Instance().AdClickCount(), 0);
    EXPECT_EQ(dialogs, 0);
    // Four rounds with one interstitial and one rewarded video each give at least 8.
    EXPECT_GE(watched, 8) << "paid interstitials and rewards count as watched";
}

}  // namespace
