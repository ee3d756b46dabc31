// Push messaging and the forced update against the stand-in services, answering by their settings.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Preferences.h"
#include "platform/AppUpdate.h"
#include "platform/Messaging.h"
#include "platform/StandInSettings.h"
#include "services/ForceUpdateManager.h"
#include "services/PushMessaging.h"
#include "services/ServicesHost.h"
#include "support/EngineFixture.h"

namespace {

using platform::AppUpdateManager;
using platform::Messaging;
using platform::StandInSettings;

class PushAndUpdateTest : public testsupport::EngineTest {
protected:
    PushAndUpdateTest() {
        engine::Preferences::Instance().Open(prefsDir.Path() / "preferences.json");
        Reset();
    }
    ~PushAndUpdateTest() override { Reset(); }
    // Static and free of fixture state, so the tests also call it between the rows of a table.
    static void Reset() {
        StandInSettings::Reset();
        Messaging::Reset();
        AppUpdateManager::Reset();
        game::ServicesHost::Reset();
    }
    static StandInSettings& Settings() { return StandInSettings::Current(); }
    void Seconds(double s) { Frames(static_cast<int>(s * 60) + 1); }
    bool Logged(const std::string& text) const {
        for (const engine::LogEntry& e : log.Entries())
            if (e.message.find(text) != std::string::npos) return true;
        return false;
    }

    testsupport::TempDir prefsDir;
};

TEST_F(PushAndUpdateTest, AnUnavailableMessagingServiceIsLoggedWithItsStatusAndNotAskedAgain) {
    struct Case {
        platform::PushDependencies setting;
        const char* status;
    };
    // The rows are written as Case{...} because a range-for over a bare braced list can only work
    // out its type from typed elements.
    for (const Case& c : {Case{platform::PushDependencies::Missing, "UnavailableMissing"},
                          Case{platform::PushDependencies::UpdateRequired, "UnavailableUpdateRequired"},
                          Case{platform::PushDependencies::Other, "UnavailableOther"}}) {
        SCOPED_TRACE(c.status);
        Reset();
        log.Clear();
        Settings().Push = c.setting;
        engine::Object* o = Make("PushMessaging");
        auto* push = o->AddComponent<game::PushMessaging>();
        Seconds(1);
        EXPECT_TRUE(log.Contains(
            engine::LogLevel::Error,
            std::string("Could not resolve the push messaging service's dependencies: ") + c.status));
        // No app is kept when the dependencies are not met, so the component has not subscribed to
        // anything and the message below finds no listener.
        EXPECT_EQ(push->app, nullptr);
        Messaging::Deliver({"/topics/news", "", "", "", {}});
        // Ten more seconds give a retry time to show up. The check counter and the single error
        // both have to stay at 1.
        Seconds(10);
        EXPECT_EQ(Messaging::DependencyChecks(), 1) << "not retried";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_FALSE(Logged("Received")) << "nobody listens";
        // Destroyed before the next row, so that a component from this one cannot react to the
        // next row's messages or add to its log.
        engine::DestroyImmediate(o);
    }
}

TEST_F(PushAndUpdateTest, AnAvailableServiceHandsOverTheTokenUnloggedAndMessagesWithTheirSender) {
    // A message that comes before anyone listens waits for the listener.
    Messaging::Deliver({"1234567890", "m-1", "Hello", "A message", {{"gift", "chicken"}}});
    engine::Object* o = Make("PushMessaging");
    auto* push = o->AddComponent<game::PushMessaging>();
    Seconds(1);
    ASSERT_NE(push->app, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Received a registration token"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Received a new message from: 1234567890"));
    const std::string token = Messaging::Token();
    // The search below uses the last 12 characters of the token. This bound keeps substr() within
    // range and makes sure that the piece is shorter than the whole, so a partly logged token is
    // found too.
    ASSERT_GT(token.size(), 16u);
    for (const engine::LogEntry& e : log.Entries())
        EXPECT_EQ(e.message.find(token.substr(token.size() - 12)), std::string::npos) << e.message;
    EXPECT_EQ(Messaging::Token(), token) << "the device keeps its token";

    Messaging::Deliver({"/topics/news", "", "", "", {}});
    Frames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Received a new message from: /topics/news"));

    engine::DestroyImmediate(o);
    // The earlier messages left "Received" lines behind, so they are cleared before checking that
    // nothing new arrives. Destroying the component has to end its subscription, or this delivery
    // would reach an object that no longer exists.
    log.Clear();
    Messaging::Deliver({"/topics/late", "", "", "", {}});
    Frames(2);
    EXPECT_FALSE(Logged("Received")) << "a destroyed component no longer listens";
}

TEST_F(PushAndUpdateTest, TheUpdateIsAskedForOnlineAndAnAvailableOneStartsTheImmediateUpdate) {
    // Follows one start of the component: how often it asks for update information, how often it
    // starts an update, and the error it logs, with null for none. Offline stops it before the
    // first question, and a missing or unreadable offer stops it after one question. A cancelled
    // or failed install still counts as a started update.
    struct Case {
        const char* name;
        bool offline;
        platform::UpdateOffer offer;
        platform::UpdateAnswer flow;
        int requests;
        int updates;
        const char* error;
    };
    using platform::UpdateAnswer;
    using platform::UpdateOffer;
    for (const Case& c : {
             Case{"offline", true, UpdateOffer::Available, UpdateAnswer::Install, 0, 0, nullptr},
             Case{"no newer version", false, UpdateOffer::None, UpdateAnswer::Install, 1, 0, nullptr},
             Case{"no information", false, UpdateOffer::Error, UpdateAnswer::Install, 1, 0,
                  "Cant get info about update."},
             Case{"installed", false, UpdateOffer::Available, UpdateAnswer::Install, 1, 1, nullptr},
             Case{"cancelled", false, UpdateOffer::Available, UpdateAnswer::Cancel, 1, 1,
                  "Error with running update: ErrorUserCanceled"},
             Case{"install fails", false, UpdateOffer::Available, UpdateAnswer::Fail, 1, 1,
                  "Error with running update: ErrorInstallNotAllowed"},
         }) {
        SCOPED_TRACE(c.name);
        Reset();
        // An installed update is remembered in the preferences, which Reset() leaves alone.
        // Without this deletion the "installed" row would leave the "cancelled" row with nothing
        // newer to offer.
        engine::Preferences::Instance().DeleteKey(AppUpdateManager::PreferenceKey);
        log.Clear();
        Settings().Offline = c.offline;
        Settings().Update = c.offer;
        Settings().UpdateFlow = c.flow;
        // The settings are in force before the component is created, because it begins asking on
        // its own once frames run.
        Settings().Apply();
        engine::Object* o = Make("ForceUpdateManager");
        auto* manager = o->AddComponent<game::ForceUpdateManager>();
        Seconds(2);
        EXPECT_NE(manager->appUpdateManager, nullptr);
        EXPECT_EQ(AppUpdateManager::InfoRequests(), c.requests);
        EXPECT_EQ(AppUpdateManager::UpdatesStarted(), c.updates);
        // The total is compared as well as the text, so an unexpected extra error fails the row,
        // and rows without an error must log none.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        }
        // The last options mean something only when an update was started in this row. It must be
        // the immediate kind and must not permit asset packs to be deleted.
        if (c.updates) {
            const platform::AppUpdateOptions options = AppUpdateManager::LastOptions();
            EXPECT_EQ(options.Type, platform::AppUpdateType::Immediate);
            EXPECT_FALSE(options.AllowAssetPackDeletion);
        }
        engine::DestroyImmediate(o);
    }

    // Once installed, the store has nothing newer to offer.
    Reset();
    Settings().Update = platform::UpdateOffer::Available;
    Make()->AddComponent<game::ForceUpdateManager>();
    Seconds(2);
    // The setting still says Available, so only the remembered install keeps this second component
    // from starting another update. The counter began at zero with the Reset() above, and the
    // first component accounts for the 1.
    Make()->AddComponent<game::ForceUpdateManager>();
    Seconds(2);
    EXPECT_EQ(AppUpdateManager::UpdatesStarted(), 1);
}

}  // namespace
