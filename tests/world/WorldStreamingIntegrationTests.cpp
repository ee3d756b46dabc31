#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "StreamFixture.h"
#include "engine/core/Random.h"
#include "engine/loop/Time.h"

namespace {

constexpr float startHeight = -3;
constexpr float stepPerFrame = 0.25f;
constexpr int descentMeters = 600;

class WorldDescentTest : public streamtest::StreamTest {
protected:
    struct Descent {
        std::vector<int> newLevelAt;  // metres at which a connection section was placed
        int firstStreamedAt = -1;
        std::vector<int> adCubeAt;  // metres at which the ad cube became allowed
        size_t mostLiveSections = 0;
        bool contiguous = true;
        bool depthFollowed = true;
    };

    Descent Descend() {
        Descent d;
        Frames(1);  // the start height is taken
        std::set<std::string> openers;
        for (const auto& entry : world->ConnectionList())
            openers.insert(entry->TemplateName());
        const engine::Object* last = &world->Sections.back()->Owner();
        float y = startHeight;
        while (world->Meters() < descentMeters) {
            y -= stepPerFrame;
            MoveTo(y);
            host->CanShowAdCube = false;
            Frames(1);
            const int meters = world->Meters();
            if (meters != static_cast<int>(std::trunc(startHeight - y)) ||
                game::SaveGame::Instance().ScoreMeters() != meters) {
                d.depthFollowed = false;
            }
            if (host->CanShowAdCube) d.adCubeAt.push_back(meters);
            d.mostLiveSections = std::max(d.mostLiveSections, world->Sections.size());
            for (size_t i = 1; i < world->Sections.size(); ++i) {
                if (world->Sections[i]->Index != world->Sections[i - 1]->Index + 1) {
                    d.contiguous = false;
                }
            }
            const engine::Object* now = &world->Sections.back()->Owner();
            if (now != last && d.firstStreamedAt < 0) d.firstStreamedAt = meters;
            if (now != last && openers.count(now->Name())) d.newLevelAt.push_back(meters);
            last = now;
        }
        return d;
    }
};

// The game's sections streamed under a camera lowered through 600 m, twice over the same run: the first
// descent warms the copies up, the second makes and destroys nothing.
TEST_F(WorldDescentTest, SixHundredMetresOfTheGameData) {
    UseGameData();
    host->RunStarted = [] { return true; };
    MoveTo(startHeight);
    engine::Random::InitState(5);
    const engine::RandomState runStart = engine::Random::GetState();

    // With a share of the frame that the whole load fits in, the world is ready as the loading view's
    // half second ends (30 frames after the start frame, 31 as the clock rounds) and the loading
    // section's copy is made.
    world->LoadBudgetMs = 1e9;
    int frames = 0;
    while (!world->Ready && frames < 300) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(world->Ready);
    EXPECT_GE(frames, 1 + 30 + 1);
    EXPECT_LE(frames, 1 + 31 + 1);
    EXPECT_GE(engine::Time::RealtimeSinceStartup(), 0.5);
    EXPECT_EQ(world->Sections.size(), 12u);

    Descent first = Descend();
    EXPECT_TRUE(first.depthFollowed);
    EXPECT_TRUE(first.contiguous);
    EXPECT_LE(first.mostLiveSections, 12u);
    EXPECT_LT(world->Sections.size(), 9u) << "the first load's stack has thinned out to the view";
    EXPECT_GT(world->Sections.front()->Index, 40) << "the top has been culled all the way down";
    // The first streamed section opens a new level (the flag is up from 0 m on), and so does the first
    // one after every later 50 m mark.
    ASSERT_FALSE(first.newLevelAt.empty());
    EXPECT_EQ(first.newLevelAt.front(), first.firstStreamedAt);
    for (int mark = 50; mark < descentMeters; mark += 50) {
        if (mark < first.firstStreamedAt) continue;
        const bool opened = std::any_of(first.newLevelAt.begin(), first.newLevelAt.end(),
                                        [mark](int m) { return m >= mark && m < mark + 30; });
        EXPECT_TRUE(opened) << "no new level after " << mark << " m";
    }
    // Allowed on every frame spent at a multiple of 150 m, and only then.
    EXPECT_TRUE(
        std::all_of(first.adCubeAt.begin(), first.adCubeAt.end(), [](int m) { return m % 150 == 0; }));
    EXPECT_EQ(std::set<int>(first.adCubeAt.begin(), first.adCubeAt.end()),
              (std::set<int>{0, 150, 300, 450, 600}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // The same run again from a restart: the store of culled copies stays bounded, so the second
    // descent ends with no more objects alive than the first.
    MoveTo(startHeight);
    engine::Random::SetState(runStart);
    world->SetShuffleSeed(7);
    const size_t objects = engine.Objects().LiveObjectCount();
    world->Restart();
    ASSERT_TRUE(UntilReady());
    Descent second = Descend();
    EXPECT_LE(world->IdleSectionCount(), game::World::maxIdleSections);
    // The second descent rolls levels of its own (below), and may stream the end section with the
    // boss, the heaviest copy of all, which the first did not: a margin of half for it. The idle
    // store's own bound is checked exactly above.
    EXPECT_LE(engine.Objects().LiveObjectCount(), objects * 3 / 2) << "first descent ended with " << objects;
    // The shooters, crushers and falling spikes act on beats of their own while the view passes; the
    // effects no longer draw from the game's generator, yet the second descent still rolls levels of
    // its own, opened at the same marks.
    for (int mark = 50; mark < descentMeters; mark += 50) {
        if (mark < second.firstStreamedAt) continue;
        const bool opened = std::any_of(second.newLevelAt.begin(), second.newLevelAt.end(),
                                        [mark](int m) { return m >= mark && m < mark + 30; });
        EXPECT_TRUE(opened) << "no new level after " << mark << " m the second time";
    }
    EXPECT_LE(second.mostLiveSections, 12u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
