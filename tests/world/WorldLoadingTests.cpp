#include <gtest/gtest.h>

#include "StreamFixture.h"
#include "engine/loop/Time.h"
#include "world/Coin.h"

using engine::LogLevel;

namespace {

class WorldLoadingTest : public streamtest::StreamTest {
protected:
    int CoinsUnderSections() const {
        int n = 0;
        for (const auto& s : world->Sections) {
            if (s) n += static_cast<int>(s->Owner().GetComponentsInChildren<game::Coin>(true).size());
        }
        return n;
    }
};

// A frame of 0.125 s: the 0.5 s the loading view stays up are over after exactly four frames.
constexpr double quarterHalfSecond = 0.125;

// From its start, the load does as much in a frame as its share of the frame allows (one piece at
// least), the stack of the run before first; it is ready once its work is done and the half second the
// loading view stays up has passed.
TEST_F(WorldLoadingTest, TheLoadFillsItsShareOfEachFrameAndIsReadyAfterTheHalfSecond) {
    struct Case {
        bool loadingSectionPooled;
        double budgetMs;
        int readyFrame;
        int rows = 6;
    } cases[] = {
        // One piece a frame: drawing the run, 12 copies, 12 built, 12 held still, 12 placed, 12 set up,
        // which outlasts the wait; the coins come in the frame after. The first load had not finished,
        // so there is no stack to release.
        {true, 0, 1 + 60},
        // After a finished load its 12 sections are released first, one a frame; a cold pool then
        // spends a frame making its copy.
        {false, 0, 11 + 1 + 1 + 60},
        // Everything fits in a frame (a cold pool's copy in the next): ready as the wait ends.
        {true, 1e9, 4},
        {false, 1e9, 4},
        // A headless run plays the same on any machine: each piece counts an estimate from the cells of
        // its section whatever it took, so a 5 ms share holds a dozen pieces of these small sections and
        // the load is ready as the wait ends however slow its pieces are...
        {true, 5, 4},
        {false, 5, 4},
        // ...but of sections of 40 rows a copy or a placing fills the share alone, and the load takes
        // 31 frames.
        {true, 5, 31, 40},
    };
    OneKindOfLevel(PlainSection("Plain5", 6));
    Frames(1, quarterHalfSecond);  // the world starts, and with it a first load that each case restarts
    int cold = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.loadingSectionPooled ? "pooled" : "cold") << ", share " << c.budgetMs << " ms");
        if (c.rows != 6) OneKindOfLevel(PlainSection("Tall5", c.rows));
        const std::string loadingName = c.loadingSectionPooled ? "Loading5" : "Cold" + std::to_string(++cold);
        if (c.loadingSectionPooled) {
            world->LoadingSections = {PlainSection("Loading5", 6, "{\"IsLoadingSection\": true}", "Loading")};
            pool->WarmUp("Loading5", world->LoadingSections[0], 1);
        } else {
            world->LoadingSections = {
                PlainSection(loadingName, 6, "{\"IsLoadingSection\": true}", "Loading")};
        }
        world->LoadBudgetMs = c.budgetMs;
        world->Restart();
        const double start = engine::Time::RealtimeSinceStartup();
        int frame = 0;
        while (!world->Ready && frame < 100) {
            EXPECT_TRUE(world->IsLoading());
            EXPECT_EQ(CoinsUnderSections(), 0) << "coins come in the frame the world becomes ready";
            Frames(1, quarterHalfSecond);
            ++frame;
        }
        EXPECT_EQ(frame, c.readyFrame);
        EXPECT_GE(engine::Time::RealtimeSinceStartup() - start, 0.5);
        EXPECT_FALSE(world->IsLoading());
        ASSERT_EQ(world->Sections.size(), 12u);
        EXPECT_GT(CoinsUnderSections(), 0);
        EXPECT_EQ(world->Sections[0]->Owner().Name(), "Connection5");
        EXPECT_EQ(world->Sections[11]->Index, 11);
        EXPECT_EQ(world->NextIndexSection(), 12);
        EXPECT_EQ(pool->IdleCount(loadingName), 1);
        for (const auto& s : world->Sections)
            EXPECT_FALSE(s->DontDestroy);
    }
}

TEST_F(WorldLoadingTest, TheBuiltSectionsWaitSwitchedOffUntilTheyComeIntoView) {
    OneKindOfLevel(PlainSection("Plain5", 6));
    MoveTo(-20);
    world->Restart();
    ASSERT_TRUE(UntilReady());
    for (const auto& s : world->Sections)
        EXPECT_FALSE(s->Owner().ActiveSelf());
    Frames(1);
    // The view covers y from -28 to -12: sections 1 to 4 (6 rows each) are in it, section 0 lies more
    // than its height above the view and goes, the rest wait below.
    for (const auto& s : world->Sections) {
        const bool inView = s->Index >= 1 && s->Index <= 4;
        EXPECT_EQ(s->Owner().ActiveSelf(), inView) << "section " << s->Index;
    }
    EXPECT_EQ(world->MinActiveSection(), 1);
    EXPECT_EQ(world->MaxActiveSection(), 4);
}

TEST_F(WorldLoadingTest, ABrokenLevelSetLogsAndSkips) {
    // No level at all: the load ends there and the world never becomes ready.
    OneKindOfLevel(PlainSection("Plain5"), 12, 0);
    world->Restart();
    EXPECT_FALSE(UntilReady(60));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing level index 0"));
    EXPECT_FALSE(world->IsLoading());

    // A width with no loading section, and a first level shorter than a first load: it loads what it has.
    log.Clear();
    OneKindOfLevel(PlainSection("Plain5"), 4);
    world->LoadingSections.clear();
    world->Restart();
    ASSERT_TRUE(UntilReady());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "There is no loading section for level 0 (width 5)"));
    EXPECT_EQ(world->Sections.size(), 5u);
    EXPECT_EQ(world->NextIndexSection(), 5);
}

TEST_F(WorldLoadingTest, ARestartBuildsTheStackAgainFromTheTopWithTheSameCopies) {
    OneKindOfLevel(PlainSection("Plain5"));
    ASSERT_TRUE(UntilReady());
    world->Restart();
    ASSERT_TRUE(UntilReady());
    std::vector<const engine::Object*> first;
    for (const auto& s : world->Sections)
        first.push_back(&s->Owner());

    world->Restart();
    EXPECT_FALSE(world->Ready);
    EXPECT_TRUE(world->Sections.empty());
    EXPECT_EQ(game::World::IndexSection, 0);
    EXPECT_EQ(world->FloorZero, 0);
    ASSERT_TRUE(UntilReady());
    ASSERT_EQ(world->Sections.size(), 12u);
    EXPECT_EQ(world->Sections[0]->Index, 0);
    EXPECT_EQ(world->Sections[0]->Owner().Position().y, 0);
    for (const auto& s : world->Sections)
        EXPECT_NE(std::find(first.begin(), first.end(), &s->Owner()), first.end()) << "a copy was reused";
    EXPECT_EQ(world->IdleSectionCount(), 0);
}

TEST_F(WorldLoadingTest, TheDepthCountsWholeMetresDownFromTheStartHeight) {
    OneKindOfLevel(PlainSection("Plain5"));
    ASSERT_TRUE(UntilReady());
    host->RunStarted = [] { return true; };
    player->Owner().SetPosition({0, -3.5f, 0});
    Frames(1);  // the start height is taken
    struct Case {
        float below;
        int meters;
        bool newLevel;
        bool adCube;
    } cases[] = {
        {0.9f, 0, true, true},    {1.0f, 1, false, false},   {-2.0f, -2, false, false},
        {50.5f, 50, true, false}, {150.0f, 150, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.below);
        // The flags hold until something uses them; start each case without them.
        host->CanShowAdCube = false;
        if (world->NeedNewLevel()) world->CreateNewSection(true);
        player->Owner().SetPosition({0, -3.5f - c.below, 0});
        Frames(1);
        EXPECT_EQ(world->Meters(), c.meters);
        EXPECT_EQ(game::SaveGame::Instance().ScoreMeters(), c.meters);
        EXPECT_EQ(world->NeedNewLevel(), c.newLevel);
        EXPECT_EQ(host->CanShowAdCube, c.adCube);
    }

    // No run under way: no count.
    host->RunStarted = [] { return false; };
    player->Owner().SetPosition({0, -100, 0});
    Frames(1);
    EXPECT_EQ(world->Meters(), 150);
}

TEST_F(WorldLoadingTest, ASlowLoadPausesTheGameBehindTheLoadingView) {
    struct Case {
        bool pauseViewOpen;
        bool resumed;
    } cases[] = {{false, true}, {true, false}};
    OneKindOfLevel(PlainSection("Plain5"));
    Frames(1);  // the world's own start, before any run
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pauseViewOpen);
        game::GameTime::Reset();
        int shown = 0;
        bool loadingVisible = false;
        // Every load runs with no run under way.
        host->RunStarted = [] { return false; };
        host->GuiReady = [] { return true; };
        host->ShowLoadingView = [&] {
            ++shown;
            loadingVisible = true;
        };
        host->HideLoadingView = [&] { loadingVisible = false; };
        host->LoadingViewVisible = [&] { return loadingVisible; };
        host->PauseViewVisible = [&] { return c.pauseViewOpen; };
        world->Restart();
        Frames(1, 0.1);
        EXPECT_FALSE(game::GameTime::Paused()) << "one slow frame is not enough";
        Frames(1, 0.1);
        EXPECT_TRUE(game::GameTime::Paused());
        EXPECT_EQ(shown, 1);
        // Loading goes on while the game is paused.
        ASSERT_TRUE(UntilReady(100, 0.1));
        Frames(1, 0.1);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(game::GameTime::Paused(), !c.resumed);
        EXPECT_FALSE(loadingVisible);
    }
}

}  // namespace
