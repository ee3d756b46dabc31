// The whole game with the desktop's stand-in screens: the gift's reminders handed to the device and
// shown as a toast once due, and the store's update prompt.
#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/core/Preferences.h"
#include "engine/render/TextRenderer.h"
#include "platform/AppUpdate.h"
#include "platform/Messaging.h"
#include "platform/Notifications.h"
#include "platform/StandInSettings.h"
#include "support/GameFixture.h"
#include "ui/NotificationToastView.h"
#include "ui/StandInScreensView.h"
#include "ui/StandInUpdateView.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using platform::Notifications;

class RemindersAndUpdateInGameTest : public testsupport::GameTest {
protected:
    RemindersAndUpdateInGameTest() {
        // The lambda reads now through this on every call, so a later assignment to now takes
        // effect at once.
        DateTime::SetClock([this] { return now; });
        DateTime::SetUtcOffset(TimeSpan::FromHours(0));
        Reset();
        // Set after Reset, so that the choices land on a fresh state and nothing from an earlier
        // test mixes in.
        platform::StandInSettings::Current().Screens = true;
        // No consent form: the update prompt waits for one that is up.
        platform::StandInSettings::Current().Consent = platform::ConsentRegion::NotRequired;
    }
    ~RemindersAndUpdateInGameTest() override {
        engine.Scenes().DestroyAll();
        Reset();
        DateTime::ResetClock();
    }
    static void Reset() {
        platform::StandInSettings::Reset();
        platform::Messaging::Reset();
        platform::AppUpdateManager::Reset();
        Notifications::Reset();
    }
    game::StandInScreensView* Screens() const { return engine::FindObjectOfType<game::StandInScreensView>(); }
    // Counts frames of 1/60 second, plus one so that the span is surely passed: Seconds(1) runs 61
    // frames. The field now stays where it is.
    void Seconds(double s) { Frames(static_cast<int>(s * 60) + 1); }

    DateTime now{2027, 3, 1, 12, 0, 0, 0, engine::DateTimeKind::Local};
};

TEST_F(RemindersAndUpdateInGameTest, TheFirstGiftsRemindersAreHandedOutAndADueOneShowsAsAToast) {
    Save().SetTutorialComplete(true);
    Load();
    ASSERT_TRUE(RunUntilReady());
    const std::vector<platform::LocalNotification> pending = Notifications::Pending();
    // Stops the test on a wrong count, since indexes 0 to 3 are read below.
    ASSERT_EQ(pending.size(), 4u) << "the first gift in ten minutes, then one, five and fourteen days on";
    // Exact equality works because now has not moved during the load frames.
    EXPECT_EQ(pending[0].FireTime, now + TimeSpan::FromMinutes(10));
    // The saved game keeps the ids as one comma-separated string, in the order of Pending.
    EXPECT_EQ(Save().AndroidNotifications(),
              std::to_string(pending[0].Id) + "," + std::to_string(pending[1].Id) + "," +
                  std::to_string(pending[2].Id) + "," + std::to_string(pending[3].Id));

    game::NotificationToastView* toast = Screens()->Notification.Get();
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(toast->Visible());
    // Eleven minutes pass the reminder due at ten, while the next is a day further on, so exactly
    // one is delivered.
    now = now + TimeSpan::FromMinutes(11);
    EXPECT_EQ(Notifications::DeliverDue(), 1);
    Frames(30);
    EXPECT_TRUE(toast->Visible());
    EXPECT_EQ(toast->TitleText->Text(), "Your daily gift");
    EXPECT_EQ(toast->BodyText->Text(), pending[0].Text);
    Seconds(game::NotificationToastView::ShowSeconds + 1);
    EXPECT_FALSE(toast->Visible());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(RemindersAndUpdateInGameTest, AnAvailableUpdateAsksThePlayerWhoUpdatesOrPutsItOff) {
    platform::StandInSettings::Current().Update = platform::UpdateOffer::Available;
    Load();
    ASSERT_TRUE(RunUntilReady());
    game::StandInUpdateView* prompt = Screens()->Update.Get();
    ASSERT_NE(prompt, nullptr);
    // RunWhile returns true once the condition fails, so this passes when the prompt appears
    // within 120 frames, about two seconds.
    ASSERT_TRUE(RunWhile([&] { return !prompt->Visible(); }, 120));
    EXPECT_EQ(gui->OnlyTouchView(), prompt) << "the prompt keeps the touches";

    EXPECT_TRUE(prompt->OnMenuButton()) << "the back key puts it off";
    Frames(2);
    EXPECT_FALSE(prompt->Visible());
    // Putting the update off is logged as an error, so this test cannot also expect an error count
    // of zero.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error with running update: ErrorUserCanceled"));
}

TEST_F(RemindersAndUpdateInGameTest, UpdatingRunsTheProgressAndTheStoreOffersTheVersionNoMore) {
    platform::StandInSettings::Current().Update = platform::UpdateOffer::Available;
    Load();
    ASSERT_TRUE(RunUntilReady());
    game::StandInUpdateView* prompt = Screens()->Update.Get();
    ASSERT_TRUE(RunWhile([&] { return !prompt->Visible(); }, 120));
    prompt->UpdateButton->Click();
    EXPECT_TRUE(prompt->Updating());
    // The back request is still answered with true while updating, although it closes nothing.
    EXPECT_TRUE(prompt->OnMenuButton());
    Seconds(1);
    EXPECT_TRUE(prompt->Visible()) << "the back key does not stop an update under way";
    // One second has already run, so together with UpdateSeconds the progress is past its end.
    Seconds(game::StandInUpdateView::UpdateSeconds);
    EXPECT_FALSE(prompt->Visible());
    // The version taken is remembered in the preferences as one above the installed code.
    EXPECT_EQ(engine::Preferences::Instance().GetInt(platform::AppUpdateManager::PreferenceKey),
              platform::AppUpdateManager::InstalledVersionCode + 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
