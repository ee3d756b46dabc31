// The game object's run operations on a bare game object: no scene, no frames. Game time is set on
// the engine's clock directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/scene/Object.h"
#include "flow/Game.h"
#include "game/SaveGame.h"
#include "objects/Chicken.h"
#include "objects/Enemy.h"
#include "player/ArmorDef.h"
#include "player/Characters.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "player/HardBootsDef.h"
#include "support/EngineFixture.h"
#include "world/Breakable.h"
#include "world/WorldHost.h"

using game::MissionType;

namespace {

// Connects a game object to its hosts by hand and records the mission credits it gives out. Tests
// then call its operations directly and compare the counters, the save and the list of credits.
class GameRunTest : public testsupport::EngineTest {
protected:
    GameRunTest() {
        // The store is opened in a temporary folder before the save is reset, so that the tests
        // work on a save of their own.
        engine::Preferences::Instance().Open(prefs.Path() / "preferences.json");
        game::SaveGame::ResetInstance();
        game::Characters::Reload();
        engine::Object* o = Make("Game");
        game = o->AddComponent<game::Game>();
        host = o->AddComponent<game::WorldHost>();
        game->ConnectHosts({.World = host, .Digger = o->AddComponent<game::DiggerHost>()});
        game->Hooks.UpdateProgress = [this](MissionType t) { credits.push_back(t); };
        enemy = Make("Enemy")->AddComponent<game::Enemy>();
    }
    ~GameRunTest() override {
        // The objects go first, then the shared save and catalogue are reset, because a test may
        // have changed either and the next one must not inherit it.
        engine.Scenes().DestroyAll();
        game::SaveGame::ResetInstance();
        game::Characters::Reload();
    }
    void KillAt(double seconds) {
        // Combos depend on the clock alone, so setting it replaces running frames. The same enemy
        // can be killed again and again.
        engine.Clock().gameTime = seconds;
        game->DiggerKilledEnemy(enemy);
    }
    template <typename T>
    T* AddItem(const std::string& name, int cost) {
        // The object's name is the item's key, both for GetItem and for its active flag in the
        // save.
        auto* item = Make(name, &game->Owner())->AddComponent<T>();
        item->Cost = cost;
        game->Items.emplace_back(item);
        return item;
    }
    game::SaveGame& Save() { return game::SaveGame::Instance(); }

    testsupport::TempDir prefs;
    game::Game* game = nullptr;
    game::WorldHost* host = nullptr;
    game::Enemy* enemy = nullptr;
    std::vector<MissionType> credits;
};

TEST_F(GameRunTest, KillsWithinPointEightSecondsMakeCombosAndCreditTwoAndThreeOnce) {
    struct Kill {
        double at;
        int combo;
    };
    // Gaps count from the previous kill and not from the first: 11.0 is a full second after 10.0
    // but half a second after 10.5, so the combo grows to 3. From 11.5 to 12.4 is 0.9, and the
    // count starts again at 1.
    const std::vector<Kill> kills{{10.0, 1}, {10.5, 2}, {11.0, 3}, {11.5, 4}, {12.4, 1}, {12.6, 2}};
    for (const Kill& k : kills) {
        KillAt(k.at);
        EXPECT_EQ(game->Combo, k.combo) << "kill at " << k.at;
    }
    EXPECT_EQ(game->LevelKillCount, 6);
    // The fourth kill in a row brings no credit, and the new combo at 12.6 earns the one for two
    // again.
    EXPECT_EQ(credits, (std::vector<MissionType>{MissionType::MakeTwoCombo, MissionType::MakeThreeCombo,
                                                 MissionType::MakeTwoCombo}));
    EXPECT_FLOAT_EQ(game->LastKilledTime(), 12.6f);
}

TEST_F(GameRunTest, AGapOfPointNineSecondsStartsANewCombo) {
    // The last gap, 11.0 to 11.9, is 0.9 and drops the combo from 3 to 1. Credits already given
    // stay.
    for (double at : {10.0, 10.5, 11.0, 11.9})
        KillAt(at);
    EXPECT_EQ(game->Combo, 1);
    EXPECT_EQ(credits, (std::vector<MissionType>{MissionType::MakeTwoCombo, MissionType::MakeThreeCombo}));
}

TEST_F(GameRunTest, ALevelCompletedCleanlyCreditsInOrderThenZeroesTheCountersAndSavesProgress) {
    // A live chicken is the condition for the first credit below; the level without one further
    // down does not get it.
    game->Chicken = Make("Chicken")->AddComponent<game::Chicken>();
    auto* armor = AddItem<game::ArmorDef>("Armor", 15);
    // Owned by the game but not activated, so its flag must be saved as off beside the armor's on.
    AddItem<game::HardBootsDef>("HardBoots", 20);
    auto* digger = Make("Digger")->AddComponent<game::Digger>();
    game->BindPlayer(digger);
    armor->Activate(digger);
    digger->Bombs = 2;

    game->OnLevelComplete();
    // No kills, no coins and no survivors: the untouched counters meet three conditions at once,
    // and killing all enemies is credited even though none was killed.
    EXPECT_EQ(credits,
              (std::vector<MissionType>{MissionType::ChickenPassLevel, MissionType::Pacifist,
                                        MissionType::PassLevelNoCoins, MissionType::KillAllEnemiesInLevel,
                                        MissionType::PassLevel}));
    EXPECT_EQ(Save().DiggerBombs(), 2);
    EXPECT_TRUE(Save().ItemActive("Armor"));
    EXPECT_FALSE(Save().ItemActive("HardBoots"));
}

TEST_F(GameRunTest, ALevelWithKillsCoinsAndSurvivorsCreditsOnlyThePassAndResetsTheCounters) {
    game->LevelKillCount = 2;
    // The call returns a reference, so this writes through to the host's counter. The check on the
    // host below depends on it.
    game->CoinsGrabbed() = 5;
    host->EnemiesLeftAliveInLevel = 1;
    game->OnLevelComplete();
    EXPECT_EQ(credits, (std::vector<MissionType>{MissionType::PassLevel}));
    EXPECT_EQ(game->LevelKillCount, 0);
    EXPECT_EQ(host->CoinsGrabbed, 0) << "the counters live on the world's host";
    EXPECT_EQ(game->EnemiesLeftAliveInLevel(), 0);
}

TEST_F(GameRunTest, StartRunDefaultStartsOncePerLoad) {
    AddItem<game::ArmorDef>("Armor", 15);
    // Leftovers of an earlier run are put into the save, so that the zeroes found afterwards must
    // come from the start of this one.
    Save().SetItemActive("Armor", true);
    Save().SetScoreMeters(40);
    Save().SetMission2Progress(3);
    game->StartRunDefault();
    EXPECT_TRUE(game->RunStarted());
    EXPECT_TRUE(host->RunStarted()) << "the world and the character read it from the host";
    EXPECT_EQ(Save().ScoreMeters(), 0);
    EXPECT_FALSE(Save().ItemActive("Armor"));
    EXPECT_EQ(Save().Mission2Progress(), 0);

    // Noise after the run began (a dig after the play button) changes nothing.
    Save().SetScoreMeters(12);
    Save().SetItemActive("Armor", true);
    Save().SetMission1Progress(4);
    int heard = 0;
    // The listener shows that the noise is still passed on after the run has begun, although it no
    // longer starts anything.
    game->OnNoise.Add([&](const game::Noise&) { ++heard; });
    game->MakeNoise(game::Noise({1, 2, 0}));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Save().ScoreMeters(), 12);
    EXPECT_TRUE(Save().ItemActive("Armor"));
    EXPECT_EQ(Save().Mission1Progress(), 4);
}

TEST_F(GameRunTest, GetItemFindsByObjectNameAndLogsOnlyUnknownNames) {
    auto* armor = AddItem<game::ArmorDef>("Armor", 15);
    EXPECT_EQ(game->GetItem("Armor"), armor);
    // An empty name means no item and is not an error, so the log is checked before the unknown
    // name is tried.
    EXPECT_EQ(game->GetItem(""), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(game->GetItem("armor"), nullptr) << "names compare exactly";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Item armor is not defined"));
}

TEST_F(GameRunTest, ActivateChickenMakesOneLiveChickenAndReplacesABrokenOne) {
    game->ChickenTemplate = engine::MakePrefab("Chicken", [](engine::Object* parent) {
        engine::Object* o = engine::Object::Create("Chicken", parent);
        auto* c = o->AddComponent<game::Chicken>();
        c->Breakable = o->AddComponent<game::Breakable>();
        return o;
    });
    game->ActivateChicken();
    game::Chicken* first = game->Chicken.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner().Parent(), &game->Owner());
    EXPECT_EQ(host->Chicken(), first);
    game->ActivateChicken();
    EXPECT_EQ(game->Chicken.Get(), first) << "a live chicken is kept";

    // Broken and not destroyed, the first chicken still exists but no longer counts as live. Its
    // pointer therefore stays valid for the checks below.
    first->Breakable->Break(engine::Vector3::Zero(), nullptr);
    game->ActivateChicken();
    ASSERT_NE(game->Chicken.Get(), first);
    EXPECT_FALSE(first->Owner().IsDestroyed()) << "the broken chicken is left where it lies";
}

TEST_F(GameRunTest, FixCurrentCharacterFallsBackToThePreviousThenTheDefault) {
    struct Case {
        const char* current;
        const char* previous;
        std::vector<std::string> owned;
        const char* expected;
    };
    // In the second row miner is not owned but robot is, so the previous character wins. In the
    // third neither is owned and the default is taken. The default needs no ownership, as the last
    // row shows.
    const std::vector<Case> cases{
        {"miner", "robot", {"miner"}, "miner"},
        {"miner", "robot", {"robot"}, "robot"},
        {"miner", "robot", {}, "digger"},
        {"digger", "robot", {}, "digger"},
    };
    for (const Case& c : cases) {
        // Both the save in memory and the stored one are dropped, or a character owned in one row
        // would still be owned in the next.
        game::SaveGame::ResetInstance();
        engine::Preferences::Instance().DeleteAll();
        Save().SetCurrentCharacter(c.current);
        Save().SetPreviousCharacter(c.previous);
        for (const auto& name : c.owned)
            Save().SetCharacterOwned(name, true);
        game->FixCurrentCharacter();
        EXPECT_EQ(Save().CurrentCharacter(), c.expected) << c.current << "/" << c.previous;
    }
}

TEST_F(GameRunTest, SaveCharacterKeepsThePreviousOneAndRefusesTheCurrent) {
    // A new save has the default as its current character, so choosing it again is refused.
    EXPECT_FALSE(game->SaveCharacter("digger"));
    EXPECT_TRUE(game->SaveCharacter("miner"));
    EXPECT_EQ(Save().CurrentCharacter(), "miner");
    EXPECT_EQ(Save().PreviousCharacter(), "digger");
    EXPECT_FALSE(game->SaveCharacter("miner"));
}

TEST_F(GameRunTest, ChooseRandomCharacterOffersOnlyEligibleUnownedCharacters) {
    game::Characters catalogue;
    catalogue.Default = "digger";
    // The last number is how many characters must be owned already. With the default alone that is
    // one: enough for miner, too few for robot's three.
    catalogue.SerializeList = {{"digger", "digger", 0, true, 0},
                               {"miner", "miner", 100, true, 1},
                               {"robot", "robot", 100, true, 3},
                               {"ghost", "ghost", 100, false, 0}};
    game::Characters::Install(catalogue);
    // A fixed seed makes the twenty draws the same on each run; repeating them gives an ineligible
    // character several chances to turn up.
    engine::Random::InitState(5);
    for (int i = 0; i < 20; ++i) {
        const game::Character* c = game->ChooseRandomCharacter();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Scene, "miner") << "the robot needs three owned characters, the ghost is not listed";
    }
    // Only the default is eligible: nothing to draw.
    catalogue.SerializeList = {{"digger", "digger", 0, true, 0}};
    game::Characters::Install(catalogue);
    EXPECT_EQ(game->ChooseRandomCharacter(), nullptr);
}

TEST_F(GameRunTest, OneEnvironmentVariantIsSwitchedOnAndNoneFromAnEmptyList) {
    // With the list still empty this has nothing to choose from and must simply return.
    game->EnableRandomEnvironment();
    for (int i = 0; i < 3; ++i) {
        engine::Object* variant = Make("Variant", &game->Owner());
        // Variants start switched off, so the count below shows what the call itself turned on.
        variant->SetActive(false);
        game->Environment.emplace_back(variant);
    }
    game->EnableRandomEnvironment();
    int on = 0;
    for (const auto& v : game->Environment)
        on += v->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(on, 1);
}

TEST_F(GameRunTest, AdFrontsFailAtOnceAndRateUsIsScheduledFromNow) {
    EXPECT_FALSE(game->CanShowAd());
    int failed = 0, succeeded = 0;
    // The failure callback runs before ShowAd returns, so the counts can be read on the next line
    // without a frame.
    game->ShowAd([&] { ++succeeded; }, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(succeeded, 0);
    EXPECT_TRUE(game->NeverScheduledRateUs());
    game->ScheduleRateUs(engine::TimeSpan::FromMinutes(7));
    EXPECT_FALSE(game->NeverScheduledRateUs());
}

}  // namespace
