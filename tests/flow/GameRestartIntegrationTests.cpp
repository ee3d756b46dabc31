#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/Object.h"
#include "player/Digger.h"
#include "support/GameFixture.h"
#include "world/TileMap.h"

namespace {

class GameRestartTest : public testsupport::GameTest {
protected:
    static size_t TreeSize(const engine::Object& o) {
        size_t n = 1;
        for (const engine::Object* child : o.Children())
            n += TreeSize(*child);
        return n;
    }
    // Restarts the game and plays its load to the end. The live objects once it is ready, less those
    // of the sections in play: how big they are depends on the run rolled.
    size_t RestartAndCountKept() {
        game->Restart();
        Frames(1);
        EXPECT_TRUE(RunWhile([this] { return game->Restarting(); }, 120));
        EXPECT_TRUE(RunUntilReady());
        Frames(2);  // destroyed objects leave at the end of a frame
        size_t inPlay = 0;
        for (const auto& section : world->Sections) {
            if (section) inPlay += TreeSize(section->Owner());
        }
        return engine.Objects().LiveObjectCount() - inPlay;
    }
};

// Every restart hands the old stack of sections back for reuse. What is kept may vary with the runs
// rolled, but it must level off instead of piling up from one restart to the next.
TEST_F(GameRestartTest, ObjectsKeptBesideTheStackLevelOffOverRestarts) {
    Load();
    ASSERT_TRUE(RunUntilReady());
    std::vector<size_t> kept;
    for (int i = 0; i < 12; ++i)
        kept.push_back(RestartAndCountKept());
    const size_t early = std::max({kept[0], kept[1], kept[2]});
    for (size_t i = 5; i < kept.size(); ++i)
        EXPECT_LE(kept[i], early + early / 2)
            << "restart " << i + 1 << ", the first three kept at most " << early;
}

// The pool's idle coins lie switched off, so the character, appearing beside them while the game
// loads, is paid nothing it did not gather; nor is the run after a restart.
TEST_F(GameRestartTest, NoRunStartsWithCoinsNobodyGathered) {
    Load();
    ASSERT_TRUE(RunUntilReady());
    Frames(30);
    EXPECT_EQ(game->Player()->Coins, 0);
    EXPECT_EQ(game->CoinsGrabbed(), 0);
    RestartAndCountKept();
    Frames(30);
    EXPECT_EQ(game->Player()->Coins, 0);
}

}  // namespace
