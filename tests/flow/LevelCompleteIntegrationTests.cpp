// The end of a level in the game scene: credited when the character reaches the section that opens
// the next level, after the enemies left alive in the ending level are counted, keeping the missions'
// progress; and the on-screen test of grid objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "objects/Enemy.h"
#include "player/Digger.h"
#include "support/GameFixture.h"
#include "world/Breakable.h"
#include "world/TileMap.h"
#include "world/Walker.h"
#include "world/WorldRandom.h"

using game::MissionType;

namespace {

class LevelCompleteTest : public testsupport::GameTest {
protected:
    // Streams the first section of a new level, drawn as the given level.
    game::TileMap* OpenLevel(int level) {
        game::ScriptedWorldRandom draws({static_cast<double>(level)});
        world->CreateNewSection(true);
        return world->Sections.back().Get();
    }
    // The character, held still, in a cell of a section.
    void PutCharacterAt(const game::TileMap& section, int x, int y) {
        game::Digger* d = game->Player();
        d->Owner().SetPosition(world->GetPositionFromCoord({section.Index, x, y}));
        d->MoveCoord({section.Index, x, y});
        Frames(2);
    }
    // An enemy standing alive in a section.
    void EnemyIn(game::TileMap& section) {
        engine::Object* o = engine::Object::Create("Enemy", section.TilesParent.Get());
        auto* enemy = o->AddComponent<game::Enemy>();
        enemy->Breakable = o->AddComponent<game::Breakable>();
    }
    // A loaded game with a run under way, the character held still, its credits recorded.
    bool StartRun() {
        Load();
        game->Hooks.UpdateProgress = [this](MissionType t) { credits.push_back(t); };
        if (!RunUntilReady()) return false;
        game->StartRunDefault();
        game->Player()->Walker->SetEnabled(false);
        return true;
    }
    std::vector<MissionType> credits;
};

TEST_F(LevelCompleteTest, ReachingTheSectionThatOpensALevelCreditsTheLevelAboveOnce) {
    ASSERT_TRUE(StartRun());
    Frames(10);
    EXPECT_EQ(credits, std::vector<MissionType>{}) << "the entrance opens the run";
    // Level 0 comes round again with the last connection, which has nothing to mark the level end;
    // level 1 opens with its own connection.
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        credits.clear();
        game::TileMap* above = world->Sections.back().Get();
        game::TileMap* opening = OpenLevel(level);
        ASSERT_TRUE(opening);
        EXPECT_EQ(opening->Owner().Name(), level == 0 ? "Loop5" : "Connection7");

        game->LevelKillCount = 1;
        game->CoinsGrabbed() = 0;
        // None of the level's enemies is left behind.
        for (const auto& section : world->Sections) {
            for (game::Enemy* e : section->Owner().GetComponentsInChildren<game::Enemy>(true))
                e->Disarm();
        }
        PutCharacterAt(*above, 2, above->Rows - 1);
        EXPECT_EQ(credits, std::vector<MissionType>{}) << "not before the level's last section is left";
        PutCharacterAt(*opening, 2, 0);
        PutCharacterAt(*opening, 2, 1);
        EXPECT_EQ(credits,
                  (std::vector<MissionType>{MissionType::PassLevelNoCoins, MissionType::KillAllEnemiesInLevel,
                                            MissionType::PassLevel}))
            << "credited once, after the counters of the level";
        EXPECT_EQ(game->LevelKillCount, 0);
    }
}

TEST_F(LevelCompleteTest, EnemiesLeftAliveInTheEndingLevelsLastSectionsCountForThatLevel) {
    ASSERT_TRUE(StartRun());
    // The last section of the ending level is still live at its end.
    game::TileMap* last = world->Sections.back().Get();
    EnemyIn(*last);
    game::TileMap* opening = OpenLevel(1);
    credits.clear();
    PutCharacterAt(*opening, 2, 0);
    EXPECT_EQ(std::count(credits.begin(), credits.end(), MissionType::KillAllEnemiesInLevel), 0)
        << "an enemy was left behind in the level";
    EXPECT_EQ(std::count(credits.begin(), credits.end(), MissionType::PassLevel), 1);
    EXPECT_EQ(game->EnemiesLeftAliveInLevel(), 0) << "zeroed by the credit";

    // Culled later, the section is not counted again into the new level.
    const int index = last->Index;
    for (int i = 0; i < 100 && world->GetSection(index); ++i) {
        PutCharacterAt(*world->Sections.back(), 2, 0);
        camera->Focus();
    }
    ASSERT_EQ(world->GetSection(index), nullptr) << "the section was culled";
    EXPECT_EQ(game->EnemiesLeftAliveInLevel(), 0);
}

TEST_F(LevelCompleteTest, ALevelEndKeepsTheMissionsProgressAndASaveStoresIt) {
    int progress[3] = {0, 0, 0};
    bool missionSet = true;
    Load();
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
    engine.InjectAppPause(true);
    Frames(1);
    const std::string stored = engine::Preferences::Instance().GetString("savegame");
    EXPECT_NE(stored.find(R"("Mission1Progress":"4")"), std::string::npos) << stored;
    EXPECT_NE(stored.find(R"("Mission3Progress":"7")"), std::string::npos) << stored;

    // Without a current set there is nothing to keep.
    missionSet = false;
    progress[0] = 9;
    game->OnLevelComplete();
    EXPECT_EQ(Save().Mission1Progress(), 4);
}

TEST_F(LevelCompleteTest, OnScreenAllowsFourTenthsOfAUnitBeyondTheView) {
    Load();
    ASSERT_TRUE(RunUntilReady());
    const engine::Camera* view = camera->Camera.Get();
    const float depth = -view->Owner().Position().z;
    const float top = view->ViewportToWorldPoint({0.5f, 1, depth}).y;
    const float bottom = view->ViewportToWorldPoint({0.5f, 0, depth}).y;
    game::Digger* d = game->Player();
    struct Case {
        float y;
        bool on;
    };
    for (const Case& c : {Case{top + 0.3f, true}, Case{top + 0.5f, false}, Case{bottom - 0.3f, true},
                          Case{bottom - 0.5f, false}, Case{(top + bottom) / 2, true}}) {
        d->Owner().SetPosition({0, c.y, 0});
        EXPECT_EQ(d->OnScreen(), c.on) << c.y;
    }
}

}  // namespace
