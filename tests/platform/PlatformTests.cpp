/*
 * Checks the platform layer that stands in for a device: opening the store page, work posted to
 * the main thread, operations that end once, and settings read from a file or set one by one. Most
 * of it moves forward with frames, so tests post or open something, run a counted number of frames
 * and compare the recorded order of events. Frame counts are turned into time at 60 frames a
 * second. Settings and application state are static, so the fixture's destructor resets both.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/routine/Routine.h"
#include "platform/Application.h"
#include "platform/MainThread.h"
#include "platform/Operation.h"
#include "platform/Reachability.h"
#include "platform/StandInSettings.h"
#include "platform/StorePage.h"
#include "support/EngineFixture.h"

namespace {

using platform::MainThread;

class PlatformTest : public testsupport::EngineTest {
protected:
    ~PlatformTest() override {
        platform::StandInSettings::Reset();
        platform::Application::Reset();
    }
};

// Writes what the application is told of its state as "paused:1", "focus:0" and so on.
struct AppStateJournal : engine::Component {
    // One list for both kinds of notice, so their order relative to each other can be checked.
    std::vector<std::string> lines;
    void OnAppPaused(bool paused) override { lines.push_back(std::string("paused:") + (paused ? "1" : "0")); }
    void OnAppFocus(bool focused) override { lines.push_back(std::string("focus:") + (focused ? "1" : "0")); }
};

TEST_F(PlatformTest, OnlyTheStorePagesOwnAddressOpensAndItSendsTheGameToTheBackgroundAndBack) {
    using platform::Application;
    using platform::StorePage;
    auto* app = Make()->AddComponent<AppStateJournal>();
    const std::string address = StorePage::Address();
    ASSERT_EQ(address, "market://details?id=com.quenlow.game") << "the settings' store id";

    // The address must match as a whole: an added parameter or a leading space is refused as
    // firmly as another site.
    for (const std::string& url :
         {std::string("https://example.com/"), std::string("market://details?id=com.other"),
          address + "&referrer=x", " " + address, std::string()}) {
        std::string error;
        EXPECT_FALSE(Application::OpenURL(url, &error)) << url;
        EXPECT_NE(error.find("only its store page"), std::string::npos) << url;
    }
    // The frames give a notice that was wrongly queued the chance to arrive before the list is
    // checked.
    Frames(2);
    EXPECT_TRUE(app->lines.empty());
    EXPECT_TRUE(Application::OpenedUrls().empty());

    ASSERT_TRUE(Application::OpenURL(address));
    // It still reports success, but the count of openings below stays at 1.
    EXPECT_TRUE(Application::OpenURL(address)) << "already open: nothing more happens";
    Frames(1);
    // Focus goes before the pause; on the way back the order is reversed, pause first and focus
    // last.
    EXPECT_EQ(app->lines, (std::vector<std::string>{"focus:0", "paused:1"}));
    EXPECT_EQ(StorePage::OpenedCount(), 1);
    // Nobody sees the page: it closes by itself.
    Frames(static_cast<int>(StorePage::UnseenSeconds * 60) - 10);
    // Counting the frame before, the page is nine frames short of its limit; the next 20 take it
    // past.
    EXPECT_TRUE(StorePage::IsOpen());
    Frames(20);
    EXPECT_FALSE(StorePage::IsOpen());
    EXPECT_EQ(app->lines, (std::vector<std::string>{"focus:0", "paused:1", "paused:0", "focus:1"}));

    // Closed by hand and opened again: the first opening's timer leaves the second page open.
    app->lines.clear();
    StorePage::Open();
    Frames(60);
    StorePage::Close();
    Frames(60);
    StorePage::Open();
    Frames(static_cast<int>(StorePage::UnseenSeconds * 60) - 60);
    // The first opening's timer has now run 60 frames beyond its limit, while the second page is
    // still 60 frames short of its own. A timer not tied to its opening would have closed this
    // page.
    EXPECT_TRUE(StorePage::IsOpen());
    // Two notices each for opening, closing and opening again.
    EXPECT_EQ(app->lines.size(), 6u);
}

TEST_F(PlatformTest, AStoreIdIsDotSeparatedPartsOfLettersDigitsAndUnderscores) {
    struct Case {
        const char* id;
        bool ok;
    };
    // Parts may hold capitals, digits and underscores, but none may be empty or start with a
    // digit, and no other character is accepted.
    for (const Case& c : {Case{"com.quenlow.game", true}, Case{"a", true}, Case{"com.x_1.B2", true},
                          Case{"", false}, Case{"com..game", false}, Case{".com", false}, Case{"com.", false},
                          Case{"1com.game", false}, Case{"com.9game", false}, Case{"com.game&x=1", false},
                          Case{"com/../game", false}, Case{"com game", false}}) {
        EXPECT_EQ(platform::StorePage::IsStoreId(c.id), c.ok) << c.id;
    }
    // A store id that is not one leaves the game without a store page.
    platform::StorePage::SetStoreId("com.game;rm");
    EXPECT_EQ(platform::StorePage::Address(), "");
    std::string error;
    // Even the address that this id would have produced is refused, with an error about the id and
    // not about the address.
    EXPECT_FALSE(platform::Application::OpenURL("market://details?id=com.game;rm", &error));
    EXPECT_NE(error.find("no store id"), std::string::npos);
}

TEST_F(PlatformTest, AnswersRunAtTheStartOfTheFrameThatIsDueInTheirOrder) {
    std::vector<std::string> order;
    engine::Object* o = Make();
    struct Ticker : engine::Component {
        std::vector<std::string>* order = nullptr;
        void OnTick() override { order->push_back("tick"); }
    };
    o->AddComponent<Ticker>()->order = &order;
    // One frame runs first and its entries are cleared, so the list starts with what the posts
    // add.
    Frames(1);
    order.clear();

    // Posted first but due last: a delayed answer must not hold up those behind it.
    MainThread::Post([&] { order.push_back("late"); }, 0.5);
    MainThread::Post([&] { order.push_back("first"); });
    MainThread::Post([&] {
        order.push_back("second");
        // Posted while the answers are being run, so it waits for the next frame. Run at once, an
        // answer that keeps posting would keep the frame from ending.
        MainThread::Post([&] { order.push_back("posted by an answer"); });
    });
    // The inner post does not count yet, because its outer answer has not run.
    EXPECT_EQ(MainThread::Pending(), 3);
    EXPECT_TRUE(order.empty()) << "nothing runs inside the call";
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "tick"}));
    Frames(1);
    EXPECT_EQ(order.back(), "tick");
    // Index 3 follows first, second and tick of the frame before, so the posted answer again
    // precedes that frame's tick.
    EXPECT_EQ(order[3], "posted by an answer");
    order.clear();
    // Together with the two frames before, 27 frames or 0.45 s have passed, short of the half
    // second; six more make 33 frames or 0.55 s.
    Frames(25);
    EXPECT_EQ(std::count(order.begin(), order.end(), "late"), 0) << "half a second of real time";
    Frames(6);
    EXPECT_EQ(std::count(order.begin(), order.end(), "late"), 1);
    EXPECT_EQ(MainThread::Pending(), 0);
}

TEST_F(PlatformTest, AnOperationEndsOnceAndARoutineWaitsForIt) {
    auto op = platform::Operation<int>::Make();
    std::vector<std::string> seen;
    op->Then(
        [&](const platform::Operation<int>& o) { seen.push_back("then " + std::to_string(*o.Result())); });

    // The component holds a shared pointer, so the operation stays alive while the routine is
    // suspended on it.
    struct Waiter : engine::Component {
        std::shared_ptr<platform::Operation<int>> op;
        std::vector<std::string>* seen = nullptr;
        engine::Routine Wait() {
            co_await engine::WaitForOperation(op);
            // The fallback of -1 would show up in the list if the routine resumed without a
            // result.
            seen->push_back("resumed " + std::to_string(op->Result().value_or(-1)));
        }
    };
    auto* waiter = Make()->AddComponent<Waiter>();
    waiter->op = op;
    waiter->seen = &seen;
    waiter->StartRoutine(waiter->Wait());
    Frames(3);
    EXPECT_TRUE(seen.empty());

    MainThread::Post([op] { op->Succeed(7); });
    // Runs after the success in the same frame, so both calls meet an operation that has already
    // ended.
    MainThread::Post([op] {
        op->Fail("too late");
        op->Cancel();
    });
    Frames(2);
    // The callback given to Then comes before the waiting routine resumes.
    EXPECT_EQ(seen, (std::vector<std::string>{"then 7", "resumed 7"}));
    EXPECT_EQ(op->Status(), platform::OperationStatus::Succeeded);
    EXPECT_TRUE(op->Error().empty()) << "a later ending is ignored";

    auto failed = platform::Operation<int>::Make();
    // Ended before any callback is attached, to cover the late case.
    failed->Fail("no network");
    std::string error;
    failed->Then([&](const platform::Operation<int>& o) { error = o.Error(); });
    EXPECT_EQ(error, "no network") << "a callback given after the end runs at once";
}

TEST_F(PlatformTest, TheSettingsFileAndTheSwitchesSetTheStandIns) {
    testsupport::TempDir dir;
    {
        // The inner scope closes the stream, so the text is on disk before Load reads it.
        std::ofstream file(dir.Path() / "standins.json");
        // Four entries are valid. The other three, an unknown consent value, a negative duration
        // and an unknown name, account for the three warnings, and they do not stop the valid ones
        // from being taken.
        file << R"({"ads": "nofill", "ad-latency": 2.5, "offline": true, "platform": "ios",
                    "consent": "sometimes", "ad-seconds": -1, "volume": 3})";
    }
    platform::StandInSettings& s = platform::StandInSettings::Current();
    s.Load(dir.Path() / "standins.json");
    EXPECT_EQ(s.Ads, platform::AdFill::NoFill);
    EXPECT_EQ(s.AdLatency, 2.5);
    EXPECT_TRUE(s.Offline);
    EXPECT_EQ(s.Platform, platform::RuntimePlatform::IPhonePlayer);
    // What does not read is named in the log and keeps its value.
    EXPECT_EQ(s.Consent, platform::ConsentRegion::Required);
    EXPECT_EQ(s.AdSeconds, 5);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning, "there is no stand-in setting 'volume'"));

    // The application and reachability are checked after Apply, which passes the loaded values on
    // to them.
    s.Apply();
    EXPECT_FALSE(platform::Reachability::InternetReachable());
    EXPECT_EQ(platform::Application::Platform(), platform::RuntimePlatform::IPhonePlayer);

    std::string why;
    EXPECT_FALSE(s.Set("ads", "maybe", &why));
    // The refusal lists the accepted values and quotes the given one, and the current setting
    // stays as it was.
    EXPECT_EQ(why, "ads takes fill, nofill, error, not 'maybe'");
    EXPECT_TRUE(s.Set("consent", "not-required", &why));
    EXPECT_EQ(s.Consent, platform::ConsentRegion::NotRequired);

    // A file that is not an object changes nothing.
    {
        std::ofstream file(dir.Path() / "broken.json");
        file << "[\"ads\", \"error\"";
    }
    s.Load(dir.Path() / "broken.json");
    EXPECT_EQ(s.Ads, platform::AdFill::NoFill);
    s.Load(dir.Path() / "missing.json");
    // Three warnings from the first file and one more from the two loads after it.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);
}

}  // namespace
