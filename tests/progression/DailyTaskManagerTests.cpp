// The daily tasks' window and rows on a bare manager, with the wall clock set by hand.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Preferences.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Object.h"
#include "game/SaveGame.h"
#include "progression/DailyTaskManager.h"
#include "support/EngineFixture.h"

using engine::DateTime;
using game::DailyTaskManager;

namespace {

// Gives each test its own preferences file and a clock that returns the member now, so assigning
// to now moves time for the save game and the manager alike. The clock and the save game instance
// are global, which is why the destructor resets both.
class DailyTasksTest : public testsupport::EngineTest {
protected:
    DailyTasksTest() {
        engine::Preferences::Instance().Open(prefs.Path() / "preferences.json");
        // Comes after the preferences are opened, so that the next save game instance is made with
        // this test's file in place.
        game::SaveGame::ResetInstance();
        DateTime::SetClock([this] { return now; });
    }
    ~DailyTasksTest() override {
        // The clock's callback holds a pointer to this fixture and must be gone before the fixture
        // is.
        DateTime::ResetClock();
        game::SaveGame::ResetInstance();
    }
    game::SaveGame& Save() { return game::SaveGame::Instance(); }
    void Counters(int ads, int fireflies, int metres, bool prize) {
        Save().SetDailyAdWatchedCount(ads);
        Save().SetDailyFirefliesCount(fireflies);
        Save().SetDailyMetersCount(metres);
        Save().SetDailyPrizeCollected(prize);
    }
    engine::TextRenderer* Text(engine::Object* parent, const std::string& name) {
        return Make(name, parent)->AddComponent<engine::TextRenderer>();
    }
    // A manager with the given rows (a row of target -1 has no text) and its summary and hint.
    DailyTaskManager* Screen(std::vector<int> targets) {
        // Rows left out become -1, so {3, 300, 80} builds a screen whose rows 4 and 5 have no
        // text.
        targets.resize(5, -1);
        engine::Object* o = Make("Tasks");
        auto* m = o->AddComponent<DailyTaskManager>();
        // The two arrays must list the rows in the same order, since one index picks both a row's
        // target and its text.
        int* maxes[] = {&m->MaxFirstTask, &m->MaxTwoTask, &m->MaxThreeTask, &m->MaxFourTask, &m->MaxFiveTask};
        engine::Ref<engine::TextRenderer>* rows[] = {&m->FirstTaskCount, &m->TwoTaskCount, &m->ThreeTaskCount,
                                                     &m->FourTaskCount, &m->FiveTaskCount};
        for (size_t i = 0; i < 5; ++i) {
            if (targets[i] < 0) continue;
            *maxes[i] = targets[i];
            *rows[i] = Text(o, "Row" + std::to_string(i + 1));
        }
        summary = Text(o, "Summary");
        m->TaskCompletedCount = summary;
        hint = Make("Hint", o);
        m->TaskCompletedGetPrizeButton = hint;
        // The targets and texts are in place before this frame, in which the manager starts and
        // fills them in.
        Frames(1);
        return m;
    }
    static std::string Row(const engine::Ref<engine::TextRenderer>& text) {
        return text ? text->Text() : "-";
    }

    testsupport::TempDir prefs;
    DateTime now{2026, 3, 10, 12, 0, 0};
    engine::TextRenderer* summary = nullptr;
    engine::Object* hint = nullptr;
};

TEST_F(DailyTasksTest, TheResetStartsAWindowWhenNoneIsOpenAndLeavesAnOpenOneAlone) {
    struct Case {
        const char* what;
        std::optional<double> startedHoursAgo;  // none: never started
        bool reset;
    };
    // A window lasts one day and its end is exclusive: at 23 hours it is still open, at exactly 24
    // it has run out.
    const std::vector<Case> cases{
        {"never started", std::nullopt, true},
        {"started 23 hours ago", 23.0, false},
        {"started exactly a day ago", 24.0, true},
        {"started three days ago", 72.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::SaveGame::ClearSaveGame();
        // The cleared save has no timestamp, so skipping this call is what makes the "never
        // started" case.
        if (c.startedHoursAgo) Save().SetCurrentDailyTimestamp(now.AddHours(-*c.startedHoursAgo));
        // Nonzero counters and a collected prize make both results visible: a reset has something
        // to wipe and an open window has something to keep.
        Counters(2, 40, 300, true);
        DailyTaskManager::ResetDailyTasks();
        EXPECT_TRUE(Save().HasDailyTimestamp());
        EXPECT_FALSE(Save().ExpiredDailyTime());
        if (c.reset) {
            EXPECT_EQ(Save().CurrentDailyTimestamp(), now);
            // The default of -1 tells a stored 0 from a missing key, so the reset has to write the
            // zeros and not merely remove the old values.
            EXPECT_EQ(Save().GetInt("DailyAdWatchedCount", -1), 0);
            EXPECT_EQ(Save().GetInt("DailyFirefliesCount", -1), 0);
            EXPECT_EQ(Save().GetInt("DailyMetersCount", -1), 0);
            EXPECT_FALSE(Save().DailyPrizeCollected());
        } else {
            EXPECT_EQ(Save().CurrentDailyTimestamp(), now.AddHours(-*c.startedHoursAgo));
            EXPECT_EQ(Save().DailyFirefliesCount(), 40);
            EXPECT_TRUE(Save().DailyPrizeCollected());
        }
    }
    // Once started, the window runs out a day later and the next load starts another.
    game::SaveGame::ClearSaveGame();
    DailyTaskManager::ResetDailyTasks();
    // Set after the reset, which would have put them back to zero.
    Counters(1, 1, 1, false);
    now = now.AddHours(25);
    EXPECT_TRUE(Save().ExpiredDailyTime());
    DailyTaskManager::ResetDailyTasks();
    EXPECT_EQ(Save().CurrentDailyTimestamp(), now);
}

TEST_F(DailyTasksTest, RowsShowTheirCountsWithinTheTargetAndTheSummaryCountsTheRowsDone) {
    Save().SetCurrentDailyTimestamp(now.AddHours(-2));
    Counters(5, 120, 80, false);
    DailyTaskManager* tasks = Screen({3, 300, 80});
    // Three rows have a text. Row 1 has 5 against a target of 3 and is shown capped as "3 / 3",
    // row 3 just reaches 80, and row 2 stands at 120 of 300, so two of the three are done.
    EXPECT_EQ(tasks->CurrentTaskCount, 3);
    EXPECT_EQ(Row(tasks->FirstTaskCount), "3 / 3");
    EXPECT_EQ(Row(tasks->TwoTaskCount), "120 / 300");
    EXPECT_EQ(Row(tasks->ThreeTaskCount), "80 / 80");
    EXPECT_EQ(tasks->CompleteTaskCount, 2);
    EXPECT_EQ(summary->Text(), "2 / 3");
    EXPECT_TRUE(summary->Owner().ActiveSelf());
    EXPECT_TRUE(hint->ActiveSelf());

    Counters(5, 300, 80, false);
    // The rows are not refreshed by setting the counters; the test calls the update itself. With
    // row 2 at 300 all three are done, and the summary and the hint are both hidden.
    tasks->UpdateDailyTaskText();
    EXPECT_EQ(tasks->CompleteTaskCount, 3);
    EXPECT_FALSE(summary->Owner().ActiveSelf());
    EXPECT_FALSE(hint->ActiveSelf());

    // The same counters once the window has run out: nothing is done before the next load resets them.
    now = now.AddHours(23);
    // The window was opened two hours before the first reading, so it is now 25 hours old. The
    // save still holds 300 fireflies, yet the row must read 0.
    tasks->UpdateDailyTaskText();
    EXPECT_EQ(Row(tasks->TwoTaskCount), "0 / 300");
    EXPECT_EQ(tasks->CompleteTaskCount, 0);
    EXPECT_EQ(summary->Text(), "0 / 3");
}

TEST_F(DailyTasksTest, RowsWithoutACounterAreDoneOnlyWithATargetOfZeroAndRowsWithoutATextDoNotCount) {
    Save().SetCurrentDailyTimestamp(now);
    Counters(0, 0, 0, false);
    struct Case {
        const char* what;
        std::vector<int> targets;
        int active;
        int done;
    };
    // The counters are all 0, so a row is done only if its target is 0 as well. In the first case
    // that is row 1, giving 1 of 5. In the second it is rows 4 and 5, giving 2 of 5. In the third,
    // rows 2 and 4 have no text and drop out, which leaves three rows with row 5 done.
    const std::vector<Case> cases{
        // Row 1's target of 0 once decided rows 4 and 5 as well.
        {"rows 4 and 5 with targets of their own", {0, 10, 10, 2, 3}, 5, 1},
        {"rows 4 and 5 with no target", {5, 10, 10, 0, 0}, 5, 2},
        {"rows without a text", {5, -1, 10, -1, 0}, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DailyTaskManager* tasks = Screen(c.targets);
        EXPECT_EQ(tasks->CurrentTaskCount, c.active);
        EXPECT_EQ(tasks->CompleteTaskCount, c.done);
        if (tasks->FourTaskCount) {
            // Row 4 has no counter behind it, so its count reads 0 whatever the target.
            EXPECT_EQ(Row(tasks->FourTaskCount), "0 / " + std::to_string(c.targets[3]));
        }
        // Removes this case's screen, and the frame lets that take effect before the next case
        // builds another.
        engine::Destroy(&tasks->Owner());
        Frames(1);
    }
}

}  // namespace
