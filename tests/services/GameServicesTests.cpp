#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Preferences.h"
#include "game/SaveGame.h"
#include "platform/GamesPlatform.h"
#include "platform/StandInScreens.h"
#include "platform/StandInSettings.h"
#include "player/Characters.h"
#include "player/GameInput.h"
#include "services/AchievementImplementation.h"
#include "services/AchievementManager.h"
#include "services/GameServices.h"
#include "services/GooglePlayManager.h"
#include "services/ServicesHost.h"
#include "support/EngineFixture.h"

namespace {

using game::AchievementType;
using game::GameServices;
using game::GooglePlayManager;
using platform::GamesPlatform;
using platform::StandInSettings;

// A sign-in sheet that keeps its question until the test answers it.
struct HeldSheet : platform::StandInScreens {
    // The consent form and the advertisement are ignored and never answered; the tests here use
    // the sign-in sheet alone.
    void ShowConsentForm(bool, std::function<void(platform::ConsentAnswer)>) override {}
    void ShowAd(std::shared_ptr<platform::AdShowing>) override {}
    void ShowSignIn(std::shared_ptr<const platform::Operation<std::string>>,
                    std::function<void(bool)> done) override {
        ++shown;
        // Keeping the callback without calling it leaves the sign-in open. A second sheet would
        // overwrite the first one's callback.
        answer = std::move(done);
    }
    int shown = 0;
    // Empty until a sheet is shown, and calling it then would throw, so tests assert the shown
    // count before they answer.
    std::function<void(bool)> answer;
};

// The game services with the stand-in platform answering by its settings (quick answers), the
// achievements manager and the game's input on their own objects, and the GUI's switch recorded.
class GameServicesTest : public testsupport::EngineTest {
protected:
    GameServicesTest() {
        engine::Preferences::Instance().Open(prefsDir.Path() / "preferences.json");
        game::SaveGame::ResetInstance();
        Reset();
        // Set after Reset, which would otherwise put the default latency back.
        settings().GamesLatency = 0.1;
        game::ServicesHost::Instance().Game.SetGuiEnabled = [this](bool on) { guiEnabled = on; };
        input = Make("GameInput")->AddComponent<game::GameInput>();
        achievements = Make("AchievementManager")->AddComponent<game::AchievementManager>();
        // Connecting comes last, when the GUI hook, the input and the achievements manager are in
        // place.
        GameServices::Connect();
        Frames(1);
    }
    ~GameServicesTest() override {
        // The sheet is a member of the fixture, so it must be unregistered before it is destroyed,
        // also when a test stops early.
        platform::StandInScreens::Unregister(&sheet);
        Reset();
        // Undoes the one-character list that a test installs, so later tests do not see it.
        game::Characters::Reload();
        game::ServicesHost::Reset();
        game::SaveGame::ResetInstance();
    }
    static void Reset() {
        StandInSettings::Reset();
        GamesPlatform::Reset();
    }
    static StandInSettings& settings() { return StandInSettings::Current(); }
    static game::SaveGame& Save() { return game::SaveGame::Instance(); }
    static engine::Preferences& Prefs() { return engine::Preferences::Instance(); }
    void Seconds(double s) { Frames(static_cast<int>(s * 60) + 1); }
    // Input is held through two switches, the GUI hook and the input component, and both must be
    // on for it to count as given back.
    bool InputEnabled() const { return guiEnabled && input->Enabled(); }

    // Signs in (forced) with the platform accepting, and lets every answer arrive.
    void SignIn() {
        settings().SignIn = platform::SignInAnswer::Accept;
        // The first argument forces the sign-in, so a decline stored earlier does not stop it.
        GameServices::LoadGooglePlayServices(true, {});
        // Half a second is several times the 0.1 s latency, so reports sent after the sign-in can
        // be answered too.
        Seconds(0.5);
        ASSERT_TRUE(GooglePlayManager::Instance().LoggedIn());
    }
    // Reads the save, not the platform, and walks every achievement, so an unexpected unlock also
    // makes a comparison fail.
    std::set<std::string> Unlocked() const {
        std::set<std::string> names;
        for (int i = 0; i < game::AchievementCount; ++i) {
            const auto type = static_cast<AchievementType>(i);
            if (Save().HasAchieved(game::NameOf(type))) names.insert(std::string(game::NameOf(type)));
        }
        return names;
    }
    static const std::string& IdOf(AchievementType type) {
        return game::AndroidAchievements::achievementIds().at(type);
    }

    testsupport::TempDir prefsDir;
    bool guiEnabled = true;
    game::GameInput* input = nullptr;
    game::AchievementManager* achievements = nullptr;
    HeldSheet sheet;
};

TEST_F(GameServicesTest, ThresholdsUnlockExactlyTheirAchievements) {
    const std::set<std::string> ranks = {"Queen",    "Princess",    "Duchess",  "Marchioness",
                                         "Countess", "Viscountess", "Baroness", "Dame"};
    struct Case {
        bool score;  // else a mission level
        int value;
        std::set<std::string> unlocked;
    };
    // A score must pass its threshold: 1000 unlocks nothing, 6000 unlocks the first achievement
    // alone, and 6001 unlocks both. Mission level 2 is enough for the lowest rank, and level 20
    // gives all eight.
    const Case cases[] = {
        {true, 1000, {}},
        {true, 6000, {"BestScore1000"}},
        {true, 6001, {"BestScore1000", "BestScore6000"}},
        {false, 1, {}},
        {false, 2, {"Dame"}},
        {false, 20, ranks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.score ? "score " : "mission level ") + std::to_string(c.value));
        // A case must not inherit unlocks: the third leaves two behind, and the fourth expects
        // none.
        game::SaveGame::ResetInstance();
        // The manager lives on through all the cases, so it goes over the emptied save before the
        // next notification, and its count can match the new set.
        achievements->ReportAllAchieved();
        if (c.score) {
            achievements->NotifyScore(c.value);
        } else {
            achievements->NotifyMissionLevel(c.value);
        }
        EXPECT_EQ(Unlocked(), c.unlocked);
        EXPECT_EQ(achievements->AchievedCount(), static_cast<int>(c.unlocked.size()));
    }
}

TEST_F(GameServicesTest, WithOneCharacterTheEscapeUnlocksOnlyHappilyEverAfter) {
    // With a list of one, rescuing that character completes it, and the escape must not also
    // unlock achievements meant for other characters.
    game::Characters one;
    one.Default = "digger";
    one.SerializeList = {{"digger", "digger", 0, true, 0}};
    game::Characters::Install(one);
    Save().SetCharacterRescued("digger", true);
    achievements->NotifyEscapeRurav();
    EXPECT_EQ(Unlocked(), std::set<std::string>{"HappilyEverAfter"});
    achievements->NotifyEscapeRuravWithChicken();
    // Unlocks add up, so the earlier achievement is expected beside the new one.
    EXPECT_EQ(Unlocked(), (std::set<std::string>{"HappilyEverAfter", "ChickenRun"}));
}

TEST_F(GameServicesTest, AnUnlockReachesThePlatformOnceAndARepeatWritesAndReportsNothing) {
    SignIn();
    // 1500 lies between the two score thresholds, so exactly one report is expected.
    achievements->NotifyScore(1500);
    Seconds(0.5);
    EXPECT_TRUE(GamesPlatform::Unlocked(IdOf(AchievementType::BestScore1000)));
    EXPECT_EQ(GamesPlatform::ProgressReportCount(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Android Report Achievement BestScore1000"), 1);

    // Comparing the whole serialized save shows that the repeated notification writes nothing, not
    // just that the achievement stays unlocked.
    const std::string saved = Save().Serialize();
    achievements->NotifyScore(2000);
    Seconds(0.5);
    EXPECT_EQ(Save().Serialize(), saved);
    EXPECT_EQ(GamesPlatform::ProgressReportCount(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Android Report Achievement BestScore1000"), 1);
}

TEST_F(GameServicesTest, SignedOutNothingIsSentAndTheNextSignInSendsWhatWasEarned) {
    // Nothing has signed in yet, so this score is dropped for good, while the achievement below is
    // kept in the save and sent later.
    GameServices::PostScore(900);
    achievements->NotifyMissionLevel(2);
    Seconds(0.5);
    EXPECT_EQ(GamesPlatform::ScoreReportCount(), 0);
    EXPECT_EQ(GamesPlatform::ProgressReportCount(), 0);
    EXPECT_EQ(Save().BestPendingReportScore(), 0) << "a score never sent is not pending";
    EXPECT_TRUE(Save().HasAchieved("Dame"));

    // The unlock earned meanwhile reaches the platform with the sign-in.
    SignIn();
    Seconds(0.5);
    EXPECT_TRUE(GamesPlatform::Unlocked(IdOf(AchievementType::Dame)));
}

TEST_F(GameServicesTest, AFailedSignInSetsTheDeclinedFlagAndStillCompletesAndASuccessDeletesIt) {
    settings().SignIn = platform::SignInAnswer::Decline;
    int done = 0;
    // This sign-in is not forced, and no frame passes before the next checks, so they see the
    // state while the answer is pending.
    GameServices::LoadGooglePlayServices(false, [&] { ++done; });
    EXPECT_FALSE(InputEnabled()) << "held while signing in";
    EXPECT_EQ(GooglePlayManager::Instance().State(), GooglePlayManager::PlayManagerState::LoggingIn);
    Seconds(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(InputEnabled());
    // A failed sign-in also ends in Activated, so this state does not mean that the player is
    // logged in; LoggedIn tells that.
    EXPECT_EQ(GooglePlayManager::Instance().State(), GooglePlayManager::PlayManagerState::Activated);
    EXPECT_TRUE(GooglePlayManager::HasDeclinedLogin());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "error login in"));

    SignIn();
    EXPECT_FALSE(GooglePlayManager::HasDeclinedLogin());
    EXPECT_TRUE(GooglePlayManager::HasEverLoggedIn());
    // Written to storage with the success.
    engine::Preferences::Instance().Open(prefsDir.Path() / "preferences.json");
    EXPECT_EQ(Prefs().GetInt(GooglePlayManager::HAS_LOGGED_IN_KEY), 1);
    EXPECT_FALSE(Prefs().HasKey(GooglePlayManager::DECLINED_LOGIN_KEY));
}

TEST_F(GameServicesTest, AfterADeclineTheStartSkipsTheSignInAndGivesTheInputBackAtOnce) {
    // Plants the flag that a declined sign-in would have left behind.
    Prefs().SetInt(GooglePlayManager::DECLINED_LOGIN_KEY, 1);
    GameServices::Initialize();
    // No frame has run since Initialize, so the input must be free as soon as the call returns.
    EXPECT_TRUE(InputEnabled());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "GPG HasDeclinedLogin"));
    EXPECT_EQ(GamesPlatform::SignInCount(), 0);
}

TEST_F(GameServicesTest, TheLeaderboardWhileSignedInGivesTheInputBackAtOnce) {
    SignIn();
    const int signIns = GamesPlatform::SignInCount();
    int done = 0;
    // The callback has to run inside the call, as it is checked before any frame passes.
    GameServices::ShowLeaderboard([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(InputEnabled());
    EXPECT_EQ(GamesPlatform::SignInCount(), signIns);

    // Signed out, the button signs in first, whatever the player declined before.
    GooglePlayManager::Instance().Logout();
    // The flag that makes the start skip its sign-in must not stop a button the player has
    // pressed.
    Prefs().SetInt(GooglePlayManager::DECLINED_LOGIN_KEY, 1);
    GameServices::ShowAchievements([&] { ++done; });
    EXPECT_FALSE(InputEnabled());
    Seconds(0.5);
    // The counter is shared with the leaderboard call, so 2 means one completion for each button.
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(InputEnabled());
    EXPECT_TRUE(GooglePlayManager::Instance().LoggedIn());
}

TEST_F(GameServicesTest, AFailedReportKeepsThePendingMaximumWhichTheNextSignInPosts) {
    SignIn();
    settings().GamesReports = platform::ReportAnswer::Fail;
    // The largest score is neither first nor last, so keeping the first or the latest failure
    // would give 500 or 700 instead of 800.
    for (int score : {500, 300, 800, 700})
        GameServices::PostScore(score);
    Seconds(0.5);
    EXPECT_EQ(Save().BestPendingReportScore(), 800);
    EXPECT_EQ(GamesPlatform::Best(game::AndroidAchievements::LeaderboardId()), std::nullopt);

    settings().GamesReports = platform::ReportAnswer::Arrive;
    // Pending scores are posted by a sign-in, so the player has to be signed out before signing in
    // again.
    GooglePlayManager::Instance().Logout();
    SignIn();
    Seconds(0.5);
    EXPECT_EQ(GamesPlatform::Best(game::AndroidAchievements::LeaderboardId()), 800);
    // The pending score is cleared once its report has arrived, so a later sign-in has nothing
    // left to post.
    EXPECT_EQ(Save().BestPendingReportScore(), 0);
}

TEST_F(GameServicesTest, ASignInThatNeverAnswersGivesUpAfterThirtySecondsAndALateAnswerChangesNothing) {
    // With screens on, the question goes to the registered sheet and stays open, where the
    // settings would have answered it.
    settings().Screens = true;
    platform::StandInScreens::Register(&sheet);
    int done = 0;
    GameServices::LoadGooglePlayServices(true, [&] { ++done; });
    Seconds(0.2);
    ASSERT_EQ(sheet.shown, 1);
    // Steps of one second bring the wait to about 29.2 s, just under the limit; the two steps
    // after the checks bring it to about 31.2 s.
    Frames(29, 1.0);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(InputEnabled());
    Frames(2, 1.0);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(InputEnabled());
    // Running out of time counts as a decline, so the next start will not ask by itself.
    EXPECT_TRUE(GooglePlayManager::HasDeclinedLogin());
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning, "did not answer the sign-in in 30 s"));

    // The callback is still held after the timeout, and calling it now must neither log in the
    // manager nor authenticate the platform.
    sheet.answer(true);
    Frames(2);
    EXPECT_FALSE(GooglePlayManager::Instance().LoggedIn());
    EXPECT_FALSE(GamesPlatform::Authenticated());
}

TEST_F(GameServicesTest, ThePlatformAsksOnceAndRemembersTheAccount) {
    settings().Screens = true;
    platform::StandInScreens::Register(&sheet);
    GameServices::LoadGooglePlayServices(true, {});
    Seconds(0.2);
    ASSERT_EQ(sheet.shown, 1);
    sheet.answer(true);
    Frames(2);
    EXPECT_TRUE(GooglePlayManager::Instance().LoggedIn());

    // The next launch: signed in again without the sheet.
    GamesPlatform::Reset();
    GooglePlayManager::Instance().Logout();
    // Uses the path of a normal start, which would skip the sign-in if the earlier success had
    // left a declined flag.
    GameServices::Initialize();
    Seconds(0.5);
    // The count is still 1, so this sign-in was answered without a second question.
    EXPECT_EQ(sheet.shown, 1);
    EXPECT_TRUE(GooglePlayManager::Instance().LoggedIn());
}

}  // namespace

namespace {

TEST_F(GameServicesTest, ANewerCloudSaveIsAdoptedKeepingTheRunOrOnceTheGameIsReady) {
    // The hooks read these two locals by reference, so changing ready below takes effect at once.
    bool ready = true;
    int reloads = 0;
    game::ServicesHost::Instance().Game.GameReady = [&] { return ready; };
    game::ServicesHost::Instance().Game.ReloadGame = [&] { ++reloads; };
    GooglePlayManager& manager = GooglePlayManager::Create();
    Save().SetCurrentCharacter("digger");
    Save().SetScoreMeters(42);
    Save().SetBestScore(10);
    // Its best score is higher than the local 10 but its play time is 0, so adopting it would show
    // that the score had decided instead of the play time.
    const std::string older = R"({"PlayTime": "0", "BestScore": "900"})";
    const std::string newer = R"({"PlayTime": "5000", "BestScore": "900", "CurrentCharacter": "miner"})";

    // The routine runs up to its first wait inside StartRoutine, so with the game ready the result
    // can be checked without a frame.
    manager.StartRoutine(manager.LoadAfterGameReady(older, engine::TimeSpan::FromSeconds(0)));
    EXPECT_EQ(Save().BestScore(), 10) << "an older save changes nothing";

    // The best score is taken over, but the miner in the cloud save must not replace the character
    // of the run in progress.
    manager.StartRoutine(manager.LoadAfterGameReady(newer, engine::TimeSpan::FromSeconds(5000)));
    EXPECT_EQ(Save().BestScore(), 900);
    EXPECT_EQ(Save().CurrentCharacter(), "digger") << "the run's character stays";
    EXPECT_EQ(Save().ScoreMeters(), 42);
    EXPECT_EQ(reloads, 0);

    // While the game is not ready, the adoption waits for it and starts the game again.
    ready = false;
    // Its play time must exceed the 5000 just adopted, or it would be passed over as older.
    const std::string newest = R"({"PlayTime": "90000", "BestScore": "1200"})";
    manager.StartRoutine(manager.LoadAfterGameReady(newest, engine::TimeSpan::FromSeconds(90000)));
    // Frames pass while the game is not ready, and the best score has to stay at 900.
    Frames(3);
    EXPECT_EQ(Save().BestScore(), 900);
    ready = true;
    Frames(2);
    EXPECT_EQ(Save().BestScore(), 1200);
    // Exactly one reload, caused by the adoption that had to wait; the one made while the game was
    // ready caused none.
    EXPECT_EQ(reloads, 1);
}

}  // namespace
