// The level-end area of the connection sections and the on-screen test of grid objects, in the game
// scene.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/LevelCompleteTrigger.h"
#include "engine/core/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "player/Digger.h"
#include "player/Walker.h"
#include "support/GameFixture.h"
#include "world/TileMap.h"

using game::MissionType;

namespace {

// Loads the game scene and gives the tests sections they can reach by placing the character
// directly, without digging down to them.
class LevelCompleteTest : public testsupport::GameTest {
protected:
    // A copy of a connection section far beside the shaft, numbered as a section of the run.
    game::TileMap* Connection(float x, int index) {
        // Looks for one particular connection by template name and copies it, so the sections of
        // the run stay as they are. The result is null when the template is missing, which the
        // caller asserts on.
        for (const auto& info : world->ConnectionList()) {
            if (info->TemplateName() != "Connection5") continue;
            engine::Object* copy = engine::Instantiate(info->Template);
            copy->SetPosition({x, 0, 0});
            auto* section = copy->GetComponent<game::TileMap>();
            section->Index = index;
            return section;
        }
        return nullptr;
    }
    // Moves the character in one jump, then runs two frames so that the engine can act on the new
    // position.
    void PutCharacterAt(const engine::Vector3& p) {
        game->Player->Owner().SetPosition(p);
        Frames(2);
    }
    // The missions reported through the UpdateProgress hook, in the order they arrived.
    std::vector<MissionType> credits;
};

TEST_F(LevelCompleteTest, FallingIntoAConnectionCompletesTheLevelOncePerPlacement) {
    Load();
    // Hooked up before the run gets ready, so that a credit given on the way in would show in the
    // next check.
    game->Hooks.UpdateProgress = [this](MissionType t) { credits.push_back(t); };
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(credits, std::vector<MissionType>{}) << "the entrance opens the run";
    // Without the walker the character isn't steered away from the places the test puts it.
    game->Player->Walker->SetEnabled(false);
    // One kill and no enemy left alive are the conditions under which the level end also credits
    // KillAllEnemiesInLevel.
    game->LevelKillCount = 1;
    worldHost->EnemiesLeftAliveInLevel = 0;

    // Index 0 stands for the first section of the run, where the same area must give nothing; 4 is
    // a later one.
    game::TileMap* opening = Connection(100, 0);
    game::TileMap* next = Connection(200, 4);
    ASSERT_TRUE(opening && next);
    const auto* area = next->Owner().Find("LevelComplete");
    ASSERT_TRUE(area);
    ASSERT_TRUE(area->GetComponent<game::LevelCompleteTrigger>());

    PutCharacterAt(opening->Owner().Find("LevelComplete")->Position());
    EXPECT_EQ(credits, std::vector<MissionType>{}) << "nothing in the run's first section";

    // No coins grabbed in the level is what earns PassLevelNoCoins.
    game->CoinsGrabbed() = 0;
    PutCharacterAt(area->Position());
    // Leaves the area and enters it again, to show that a second entry adds no credit.
    PutCharacterAt({0, 50, 0});
    PutCharacterAt(area->Position());
    EXPECT_EQ(credits, (std::vector<MissionType>{MissionType::PassLevelNoCoins,
                                                 MissionType::KillAllEnemiesInLevel, MissionType::PassLevel}))
        << "credited once, after the counters of the level";
    // Completing the level starts the kill counter again from 0.
    EXPECT_EQ(game->LevelKillCount, 0);

    // The section placed again (switched off and on) counts again.
    next->Owner().SetActive(false);
    next->Owner().SetActive(true);
    PutCharacterAt({0, 50, 0});
    game->CoinsGrabbed() = 0;
    PutCharacterAt(area->Position());
    // The second passing adds four credits to the three of the first, 3 + 4 = 7; this time the
    // kill counter stood at 0 instead of 1.
    EXPECT_EQ(credits.size(), 7u);
}

TEST_F(LevelCompleteTest, ALevelEndKeepsTheMissionsProgressAndASaveStoresIt) {
    int progress[3] = {0, 0, 0};
    bool missionSet = true;
    Load();
    // The two hooks play the mission system with a plain array: index 0 belongs to
    // Mission1Progress, 1 to Mission2Progress and 2 to Mission3Progress.
    game->Hooks.SetMissionProgress = [&](int mission, int value) { progress[mission] = value; };
    game->Hooks.MissionProgress = [&](int mission) -> std::optional<int> {
        if (!missionSet) return std::nullopt;
        return progress[mission];
    };
    ASSERT_TRUE(RunUntilReady());
    game->StartRunDefault();
    progress[0] = 4;
    progress[2] = 7;
    game->OnLevelComplete();
    EXPECT_EQ(Save().Mission1Progress(), 4);
    EXPECT_EQ(Save().Mission2Progress(), 0);
    EXPECT_EQ(Save().Mission3Progress(), 7);
    // An app pause makes the game store its save, so the preference read below holds the text with
    // the new progress.
    engine.InjectAppPause(true);
    Frames(1);
    const std::string stored = engine::Preferences::Instance().GetString("savegame");
    EXPECT_NE(stored.find(R"("Mission1Progress":"4")"), std::string::npos) << stored;
    EXPECT_NE(stored.find(R"("Mission3Progress":"7")"), std::string::npos) << stored;

    // Without a current set there is nothing to keep.
    missionSet = false;
    // The 9 must not reach the save: with no set the hook returns nothing, and the 4 kept earlier
    // stays.
    progress[0] = 9;
    game->OnLevelComplete();
    EXPECT_EQ(Save().Mission1Progress(), 4);
}

TEST_F(LevelCompleteTest, OnScreenAllowsFourTenthsOfAUnitBeyondTheView) {
    Load();
    ASSERT_TRUE(RunUntilReady());
    const engine::Camera* view = camera->Camera.Get();
    // The distance from the camera to the plane z = 0, where the digger is placed. The viewport
    // points must be taken at this depth to give the view's edges on that plane.
    const float depth = -view->Owner().Position().z;
    const float top = view->ViewportToWorldPoint({0.5f, 1, depth}).y;
    const float bottom = view->ViewportToWorldPoint({0.5f, 0, depth}).y;
    game::Digger* d = game->Player.Get();
    struct Case {
        float y;
        bool on;
    };
    // With a margin of 0.4, a point 0.3 beyond an edge still counts as on screen and one 0.5
    // beyond doesn't, at the top and at the bottom alike.
    for (const Case& c : {Case{top + 0.3f, true}, Case{top + 0.5f, false}, Case{bottom - 0.3f, true},
                          Case{bottom - 0.5f, false}, Case{(top + bottom) / 2, true}}) {
        // No frame runs between the move and the check, so the camera can't follow the digger and
        // shift the edges.
        d->Owner().SetPosition({0, c.y, 0});
        EXPECT_EQ(d->OnScreen(), c.on) << c.y;
    }
}

}  // namespace
