// The daily gift's reminders handed to the device's notifications, and taken back by their kept ids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/text/Localization.h"
#include "platform/Notifications.h"
#include "player/ArmorDef.h"
#include "player/ChickenDef.h"
#include "player/DiggerFixture.h"
#include "player/HardBootsDef.h"
#include "progression/GiftManager.h"
#include "progression/LocalNotifications.h"

using engine::DateTime;
using engine::TimeSpan;
using game::LocalNotifications;
using platform::Notifications;

namespace {

// Runs the reminders against a real GiftManager, so the texts can be checked with the gift it
// chooses. The device's notifications are shared static state, reset before and after each test so
// that ids start from 1 and nothing pending leaks into the next one.
class LocalNotificationsTest : public playertest::DiggerWorldTest {
protected:
    LocalNotificationsTest() {
        DateTime::SetClock([this] { return now; });
        DateTime::SetUtcOffset(TimeSpan::FromHours(0));
        engine::Localization::Instance().Initialize("English");
        gifts = Make("GiftManager")->AddComponent<game::GiftManager>();
        reminders = Make("LocalNotifications")->AddComponent<LocalNotifications>();
        AddItem<game::ArmorDef>("Armor", 10);
        AddItem<game::HardBootsDef>("HardBoots", 10);
        AddItem<game::ChickenDef>("Chicken", 10);
        ServeItems();
        Notifications::Reset();
    }
    ~LocalNotificationsTest() override {
        Notifications::Reset();
        DateTime::ResetClock();
    }

    game::SaveGame& Save() { return game::SaveGame::Instance(); }
    // The kept ids as the device's pending ids would read.
    static std::string Ids(const std::vector<platform::LocalNotification>& list) {
        // Joins the ids with commas and no spaces, such as "1,2,3", and gives an empty text for an
        // empty list, the same form the saved game keeps.
        std::string text;
        for (const auto& n : list)
            text += (text.empty() ? "" : ",") + std::to_string(n.Id);
        return text;
    }

    DateTime now{2027, 3, 1, 12, 0, 0, 0, engine::DateTimeKind::Local};
    game::GiftManager* gifts = nullptr;
    LocalNotifications* reminders = nullptr;
};

// The reminders fall 0, 1, 5 and 14 days after the next gift, and those already past are skipped.
// With the gift two days ago, offsets 0 and 1 lie behind now, while 5 and 14 are still 3 and 12
// days ahead.
TEST_F(LocalNotificationsTest, EachReminderStillAheadIsHandedOutWithThatDaysGiftAndItsIdKept) {
    struct Case {
        const char* name;
        DateTime next;
        // Days after the next gift of the reminders handed out.
        std::vector<int> days;
    };
    // The largest date stands for a gift that was never scheduled, from which no reminder may
    // follow.
    const DateTime end = DateTime::MaxValue();
    for (const Case& c : {
             Case{"three days ahead", now.AddDays(3), {0, 1, 5, 14}},
             Case{"two days past", now.AddDays(-2), {5, 14}},
             Case{"never scheduled", end, {}},
             // The later offsets run into the end of the calendar: they stop there, and are not kept.
             Case{"two days before the end", end - TimeSpan::FromDays(2), {0, 1}},
         }) {
        SCOPED_TRACE(c.name);
        Save().SetNextGiftTime(c.next);
        // No cancelling between the cases: the pending count matches only if this call first takes
        // back what the previous case handed out.
        reminders->ReScheduleAll();
        const std::vector<platform::LocalNotification> pending = Notifications::Pending();
        ASSERT_EQ(pending.size(), c.days.size());
        for (size_t i = 0; i < pending.size(); ++i) {
            // As the saved game keeps it: to the second.
            const DateTime at = Save().NextGiftTime() + TimeSpan::FromDays(c.days[i]);
            EXPECT_EQ(pending[i].FireTime, at);
            // The gift is chosen for the moment the reminder fires, not for now, so each text
            // names what will lie there on that day.
            const game::Gift gift = gifts->Choose(at);
            EXPECT_EQ(pending[i].Text,
                      "Today's gift is " + gift.DisplayName() + ". Come back and dig it up!");
            EXPECT_EQ(pending[i].Title, "Your daily gift");
        }
        EXPECT_EQ(Save().AndroidNotifications(), Ids(pending)) << "the next rescheduling takes them back";
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(LocalNotificationsTest, AKeptListWithAPieceThatIsNoNumberIsTakenBackAndCleared) {
    for (int i = 0; i < 3; ++i)
        Notifications::Schedule({0, "Title", "Text " + std::to_string(i), now.AddDays(1), true});
    ASSERT_EQ(Ids(Notifications::Pending()), "1,2,3");

    // The middle id is made unreadable, so notification 2 can no longer be found through the list
    // and stays pending.
    Save().SetAndroidNotifications("1,x,3");
    reminders->CancelAllNotifications();
    EXPECT_EQ(Save().AndroidNotifications(), "");
    EXPECT_EQ(Ids(Notifications::Pending()), "2") << "the ids that read are taken back";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // Spaces around a number and a leading sign are accepted. Empty pieces, trailing letters as in
    // 5x, and a number too large for an int are dropped without stopping the rest.
    EXPECT_EQ(LocalNotifications::ParseIds(" 4, ,5x,+6,-7,99999999999,8,"), (std::vector<int>{4, 6, -7, 8}));
}

TEST_F(LocalNotificationsTest, ReschedulingReplacesTheRemindersAndTheDeviceDeliversThemWhenDue) {
    // The gift is due at 13:00 on 1 March, which puts the reminders at 13:00 on 1, 2, 6 and 15
    // March.
    Save().SetNextGiftTime(now.AddHours(1));
    reminders->ReScheduleAll();
    reminders->ReScheduleAll();
    ASSERT_EQ(Notifications::Pending().size(), 4u) << "the first four were taken back";

    Frames(1);
    EXPECT_EQ(Notifications::DeliverDue(), 0);
    // It is now 12:00 on 3 March: the first two reminders are past and the other two remain
    // pending.
    now = now.AddDays(2);
    EXPECT_EQ(Notifications::DeliverDue(), 2) << "the gift's own and the next day's";
    ASSERT_EQ(Notifications::Delivered().size(), 2u);
    EXPECT_EQ(Notifications::Pending().size(), 2u);
    // No sound at night: 13:00 and 13:00 the day after ring, a reminder at 23:00 would not.
    EXPECT_TRUE(Notifications::Delivered()[0].Sound);
    EXPECT_FALSE(LocalNotifications::NotificationSound(DateTime(2027, 3, 1, 22, 0, 0)));
    EXPECT_TRUE(LocalNotifications::NotificationSound(DateTime(2027, 3, 1, 10, 0, 0)));
}

}  // namespace
