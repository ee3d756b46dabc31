// The missions on a bare manager: a table of sets handed over before its creation, the saved game in a
// temporary folder, and the banner seen through the progression host.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Preferences.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/text/Localization.h"
#include "game/SaveGame.h"
#include "progression/MissionManager.h"
#include "progression/MissionTable.h"
#include "progression/MissionTypeNames.h"
#include "progression/TutorialHost.h"
#include "services/ServicesHost.h"
#include "support/EngineFixture.h"
#include "world/WorldObject.h"

using game::MissionManager;
using game::MissionType;
using game::WorldObjectType;

namespace {

using Table = std::vector<std::vector<game::Mission>>;

// The saved game keeps a level counted from 1, and the manager's current set is the table entry
// one below it. Tests steer the manager through that saved level, the completion flags and the
// tutorial flag, then read banners and levels to see what it announced.
class MissionManagerTest : public testsupport::EngineTest {
protected:
    MissionManagerTest() {
        // The preferences open on the temporary folder before the saved game is reset, so the new
        // instance works on this test's own file and not on the player's.
        engine::Preferences::Instance().Open(prefs.Path() / "preferences.json");
        game::SaveGame::ResetInstance();
        // Reports are ignored until the tutorial is done, so most tests need it finished from the
        // start.
        Save().SetTutorialComplete(true);
        host = Make("Host")->AddComponent<game::TutorialHost>();
        // Only notes the mission's kind and leaves the status unmarked, so a test that needs
        // ShownCompleted sets it by hand.
        host->ShowMissionCompleted = [this](game::MissionStatus& s) { banners.push_back(s.Mission.Type); };
        game::ServicesHost::Instance().Games.NotifyMissionLevel = [this](int level) {
            levels.push_back(level);
        };
    }
    // The scene objects go first, while the hosts and the lists their callbacks write to still
    // exist. The shared hosts and the saved game are dropped afterwards, so the next test begins
    // without them.
    ~MissionManagerTest() override {
        engine.Scenes().DestroyAll();
        game::ServicesHost::Reset();
        game::SaveGame::ResetInstance();
    }
    // A manager made with this table, as the game scene makes it.
    MissionManager* Create(const Table& table) {
        // The batch holds back the creation callbacks until it leaves scope, so the table added
        // below is in place by the time the manager restores its saved completions.
        engine::CreationBatch batch;
        auto* manager = Make("Missions")->AddComponent<MissionManager>();
        game::MissionTable{table}.AddTo(*manager);
        return manager;
    }
    void Recreate(const Table& table) {
        // The old manager is destroyed at once and not at the end of a frame, so two managers
        // never exist side by side.
        engine::DestroyImmediate(&missions->Owner());
        missions = Create(table);
    }
    // Needs a current set: with the saved level past the table there is none, and this would
    // dereference null.
    int Progress(int slot) { return missions->CurrentMissionSet()->GetMissionProgress(slot); }
    game::SaveGame& Save() { return game::SaveGame::Instance(); }

    testsupport::TempDir prefs;
    game::TutorialHost* host = nullptr;
    MissionManager* missions = nullptr;
    std::vector<MissionType> banners;
    std::vector<int> levels;
};

TEST_F(MissionManagerTest, ReportsCountOnlyWithACurrentSetAfterTheTutorialAndNeverForNone) {
    struct Case {
        const char* what;
        MissionType type;
        int level;
        bool tutorialDone;
        int progress;
    };
    const std::vector<Case> cases{
        {"a report of the mission's kind", MissionType::BreakFloor, 1, true, 1},
        {"another kind", MissionType::PassLevel, 1, true, 0},
        {"None", MissionType::None, 1, true, 0},
        {"before the tutorial is done", MissionType::BreakFloor, 1, false, 0},
        {"past the table", MissionType::BreakFloor, 2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Save().SetMissionLevel(c.level);
        Save().SetTutorialComplete(c.tutorialDone);
        // One level with a single mission of target 5, so a single report can show as progress 1
        // without completing anything. Level 2 then lies past the table.
        missions = Create({{{MissionType::BreakFloor, 5}}});
        missions->UpdateProgress(c.type);
        // Read from the table directly, because in the last case there is no current set to ask.
        EXPECT_EQ(missions->MissionDef[0].GetMissionProgress(0), c.progress);
        EXPECT_EQ(missions->CurrentMissionSet() == nullptr, c.level == 2);
        EXPECT_EQ(missions->NextMissionSet(), nullptr);
        engine::DestroyImmediate(&missions->Owner());
    }
    EXPECT_TRUE(banners.empty());
}

TEST_F(MissionManagerTest, OneReportAdvancesEveryMissionOfItsKindAndAnnouncesEachOnce) {
    // Slots 0 and 2 share a kind but have targets 2 and 3, so the same reports complete them at
    // different moments.
    missions =
        Create({{{MissionType::KillEnemy, 2}, {MissionType::PassLevel, 3}, {MissionType::KillEnemy, 3}}});
    missions->UpdateProgress(MissionType::KillEnemy);
    EXPECT_EQ(Progress(0), 1);
    EXPECT_EQ(Progress(2), 1);
    // The second report of the frame completes the first mission; the banner marks it shown only a
    // frame later, and the third report, still in that frame, neither announces it again nor flags it
    // twice.
    missions->UpdateProgress(MissionType::KillEnemy);
    // The second report brought slot 0 to its target of 2. This third one takes it to 3 and
    // completes slot 2, which is why two banners of the same kind are expected: one for each
    // mission.
    missions->UpdateProgress(MissionType::KillEnemy);
    EXPECT_EQ(banners, (std::vector<MissionType>{MissionType::KillEnemy, MissionType::KillEnemy}));
    EXPECT_EQ(Save().CompletedMissions(), (std::array<bool, 3>{true, false, true}));

    // Announced, the missions still count, silently.
    for (auto& s : missions->CurrentMissionSet()->Missions)
        s.ShownCompleted = true;
    // With the flags wiped by hand, a mission that flagged itself again on the next report would
    // be caught below.
    Save().SetCompletedMissions({false, false, false});
    missions->UpdateProgress(MissionType::KillEnemy);
    // Progress runs on past the target of 2 and is not capped.
    EXPECT_EQ(Progress(0), 4);
    EXPECT_EQ(banners.size(), 2u);
    EXPECT_EQ(Save().CompletedMissions(), (std::array<bool, 3>{false, false, false}));
}

TEST_F(MissionManagerTest, ABreakByThePlayerCountsByTheObjectsKindAndTheDirectionOfTheBlow) {
    // Every kind once, three to a level: the breaks are counted level by level.
    Table table;
    for (MissionType type : game::CountedMissionTypes()) {
        if (table.empty() || table.back().size() == 3) table.emplace_back();
        // A target of 100 is far beyond what these breaks add up to, so no mission completes and
        // no banner interferes.
        table.back().push_back({type, 100});
    }
    missions = Create(table);
    auto* wo = Make("Broken")->AddComponent<game::WorldObject>();
    // Gives the object a kind, breaks it once for every level of the table and collects which
    // missions moved. The result follows the order of the table, not the order in which the
    // manager reports, so the expected lists are written in table order.
    auto reported = [&](WorldObjectType type, engine::Vector3 direction) {
        wo->WorldObjectType = type;
        std::vector<MissionType> kinds;
        for (size_t level = 1; level <= table.size(); ++level) {
            Save().SetMissionLevel(static_cast<int>(level));
            missions->NotifyBreak(*wo, direction);
            for (game::MissionStatus& s : missions->CurrentMissionSet()->Missions) {
                // A kind is added once for each step of progress, so a break counted twice would
                // appear twice and fail the comparison.
                for (int i = 0; i < s.Progress; ++i)
                    kinds.push_back(s.Mission.Type);
                // Clearing the progress lets each case start from zero on the same manager.
                s.Progress = 0;
            }
        }
        return kinds;
    };
    const engine::Vector3 down = engine::Vector3::Down(), left = engine::Vector3::Left();
    struct Case {
        WorldObjectType type;
        engine::Vector3 direction;
        std::vector<MissionType> kinds;
    };
    // A spike hit from above counts for two kinds at once, a crab only when hit from above, and a
    // cart, floor or coin without regard to how special the blow was. The direction slightly
    // longer than one shows that down is matched with a tolerance. Kinds without a mission yield
    // an empty list.
    const std::vector<Case> cases{
        {WorldObjectType::Coin, left, {MissionType::KillFirefly}},
        {WorldObjectType::Floor, down, {MissionType::BreakFloor}},
        {WorldObjectType::CrackedFloor, left, {MissionType::BreakFloor}},
        {WorldObjectType::Cart, down, {MissionType::BreakWheelbarrows}},
        {WorldObjectType::FireballCube, left, {MissionType::BreakFireballCube}},
        {WorldObjectType::Spike, left, {MissionType::BreakSpike}},
        {WorldObjectType::Spike, down, {MissionType::BreakSpikeFromAbove, MissionType::BreakSpike}},
        {WorldObjectType::Spike,
         {0, -1.000001f, 0},
         {MissionType::BreakSpikeFromAbove, MissionType::BreakSpike}},
        {WorldObjectType::Crab, down, {MissionType::BreakCrabFromAbove}},
        {WorldObjectType::Crab, left, {}},
        {WorldObjectType::WildPig, down, {}},
        {WorldObjectType::None, down, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " hit " + std::to_string(c.direction.x));
        EXPECT_EQ(reported(c.type, c.direction), c.kinds);
    }
}

// Only completion flags are saved, one for each slot. At creation a flagged slot is filled to its
// target and marked as shown, and once all slots of the level are complete the level rises, the
// flags are cleared and the new level is reported.
TEST_F(MissionManagerTest, CompletionsComeBackAtCreationAndACompletedSetMovesThePlayerUp) {
    const Table table{
        {{MissionType::BreakFloor, 10}, {MissionType::PassLevel, 2}, {MissionType::KillFirefly, 5}},
        {{MissionType::BreakSpike, 3}}};
    // Slots 0 and 2 were completed, and a flag beyond the second level's one slot is ignored there.
    Save().SetCompletedMissions({true, false, true});
    missions = Create(table);
    const game::MissionSet& first = missions->MissionDef[0];
    // Marking a restored mission as shown keeps it from being announced a second time after a
    // launch.
    EXPECT_TRUE(first.Missions[0].ShownCompleted && first.Missions[0].ShownCompletedOnSet);
    // Filled up to its target of 10 from the flag alone, as no report was made.
    EXPECT_EQ(first.Missions[0].Progress, 10);
    EXPECT_FALSE(first.Missions[1].Completed());
    EXPECT_TRUE(first.Missions[2].Completed());
    EXPECT_FALSE(first.Completed());
    EXPECT_EQ(Save().MissionLevel(), 1);

    // The last mission of the level: flagged now, and the level check of the next restart moves on.
    missions->UpdateProgress(MissionType::PassLevel);
    missions->UpdateProgress(MissionType::PassLevel);
    EXPECT_EQ(Save().CompletedMissions(), (std::array<bool, 3>{true, true, true}));
    missions->CheckLevelUpdate();
    EXPECT_EQ(Save().MissionLevel(), 2);
    // The flags belong to slots and not to missions, so left standing they would complete the new
    // level's missions too.
    EXPECT_EQ(Save().CompletedMissions(), (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(levels, (std::vector<int>{2}));
    EXPECT_EQ(missions->CurrentMissionSet(), &missions->MissionDef[1]);
    EXPECT_FALSE(missions->CurrentMissionSet()->Completed());
    // A second check changes nothing, since the new set is not complete.
    missions->CheckLevelUpdate();
    EXPECT_EQ(Save().MissionLevel(), 2);

    // A level whose one mission was flagged completes at creation.
    Save().SetCompletedMissions({true, false, false});
    Recreate(table);
    // The table has two levels, so level 3 lies past its end and leaves no current set. Creation
    // made this step by itself, without a call to CheckLevelUpdate.
    EXPECT_EQ(Save().MissionLevel(), 3);
    EXPECT_EQ(levels, (std::vector<int>{2, 3}));
    EXPECT_EQ(missions->CurrentMissionSet(), nullptr);
}

TEST_F(MissionManagerTest, AWipedSaveStartsTheLevelAfresh) {
    missions = Create({{{MissionType::BreakFloor, 2}}, {{MissionType::BreakSpike, 3}}});
    missions->UpdateProgress(MissionType::BreakFloor);
    missions->UpdateProgress(MissionType::BreakFloor);
    missions->CurrentMissionSet()->Missions[0].ShownCompleted = true;
    // The settings' reset clears the saved game, then restarts, which checks the level.
    game::SaveGame::ClearSaveGame();
    Save().SetTutorialComplete(true);
    // The missions in memory are complete while the saved game is blank. The check must follow the
    // saved game and reset the missions, or the player would jump to level 2 straight after the
    // wipe.
    missions->CheckLevelUpdate();
    EXPECT_EQ(Save().MissionLevel(), 1);
    EXPECT_FALSE(missions->CurrentMissionSet()->Completed());
    EXPECT_TRUE(levels.empty());
}

TEST_F(MissionManagerTest, ACompletedMissionSurvivesAQuitAndTheNextLaunchReadsItFromDisk) {
    const Table table{{{MissionType::BreakFloor, 2}, {MissionType::PassLevel, 1}}};
    missions = Create(table);
    missions->UpdateProgress(MissionType::BreakFloor);
    missions->UpdateProgress(MissionType::BreakFloor);
    missions->CurrentMissionSet()->SetMissionProgress(1, 0);
    Save().Save();
    // Destroys the host and the manager as well, so both pointers are stale until they are
    // assigned again below.
    engine.Scenes().DestroyAll();

    // The next launch: the preferences and the saved game read again from the file.
    ASSERT_TRUE(engine::Preferences::Instance().Open(prefs.Path() / "preferences.json"));
    // Dropped only after the file has been opened again, so that the new instance reads what is on
    // disk.
    game::SaveGame::ResetInstance();
    host = Make("Host")->AddComponent<game::TutorialHost>();
    missions = Create(table);
    const game::MissionSet* set = missions->CurrentMissionSet();
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->Missions[0].Completed());
    EXPECT_TRUE(set->Missions[0].ShownCompletedOnSet);
    EXPECT_FALSE(set->Missions[1].Completed());
}

TEST_F(MissionManagerTest, AMissionsLineIsItsTermWithTheTargetInPlaceOfC) {
    engine::Localization::Instance().Initialize("English");
    // A target of 12 uses the general term with the number put in, while a target of exactly 1 has
    // its own term ending in .1 and a line without a number.
    const game::MissionStatus many{{MissionType::BreakFloor, 12}};
    const game::MissionStatus one{{MissionType::BreakFloor, 1}};
    EXPECT_EQ(many.Term(), "Mission.BreakFloor");
    EXPECT_EQ(many.Text(), "Break 12 blocks");
    EXPECT_EQ(one.Term(), "Mission.BreakFloor.1");
    EXPECT_EQ(one.Text(), "Break a block");
}

TEST_F(MissionManagerTest, EveryKindHasBothItsLinesInEveryLanguage) {
    engine::Localization& l = engine::Localization::Instance();
    for (const std::string language :
         {"English", "German", "Spanish", "Japanese", "Russian", "Chinese (Simplified)"}) {
        l.Initialize(language);
        // Stops here if the language was not taken up, because the checks below would otherwise
        // pass on the lines of another one.
        ASSERT_EQ(l.CurrentLanguage(), language);
        for (MissionType type : game::CountedMissionTypes()) {
            const game::MissionStatus many{{type, 7}};
            const game::MissionStatus one{{type, 1}};
            SCOPED_TRACE(language + " " + many.Term());
            EXPECT_TRUE(l.HasTerm(many.Term()));
            EXPECT_TRUE(l.HasTerm(one.Term()));
            // Only the line for several carries the number, so the digit 7 must turn up in each
            // translation. A line that lost its placeholder fails here.
            EXPECT_NE(many.Text().find('7'), std::string::npos) << many.Text();
        }
    }
}

// Levels and missions are counted from 1 in the messages. The number of missions is checked before
// their contents: a level of four bare numbers is refused for its length, not for holding numbers.
TEST_F(MissionManagerTest, TheTableIsReadFromItsFileAndABadRowIsNamed) {
    struct Case {
        const char* text;
        const char* error;  // empty: reads
    };
    const std::vector<Case> cases{
        {R"({"Levels": [[{"Type": "KillEnemy", "Count": 5}, {"Type": "PassLevel", "Count": 2}]]})", ""},
        {R"({"Levels": [[{"Type": "PassLevel", "Count": 1}], [{"Type": "Jump", "Count": 1}]]})",
         "level 2, mission 1: no mission kind \"Jump\""},
        {R"({"Levels": [[{"Type": "None", "Count": 1}]]})", "level 1, mission 1: no mission kind \"None\""},
        {R"({"Levels": [[{"Type": "PassLevel", "Count": 1}, {"Type": "PassLevel", "Count": 0}]]})",
         "level 1, mission 2: the target must be from 1 to 1000000"},
        {R"({"Levels": [[{"Type": "PassLevel"}]]})", "level 1, mission 1: a mission is"},
        {R"({"Levels": [[]]})", "level 1: a level holds one to three missions"},
        {R"({"Levels": [[1, 2, 3, 4]]})", "level 1: a level holds one to three missions"},
        {R"({"Sets": []})", "\"Levels\" must be a list"},
        {"[", "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const std::optional<game::MissionTable> table = game::MissionTable::Parse(c.text, error);
        EXPECT_EQ(table.has_value(), std::string(c.error).empty());
        // An empty expected text is found in any string, so for the readable case it is the check
        // of has_value above that decides.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    const auto two = game::MissionTable::Parse(cases[0].text, error);
    ASSERT_TRUE(two);
    ASSERT_EQ(two->Levels.size(), 1u);
    EXPECT_EQ(two->Levels[0].size(), 2u);

    // The game's own table reads, without an error.
    const std::optional<game::MissionTable> shipped = game::MissionTable::LoadGameData();
    ASSERT_TRUE(shipped);
    // A lower bound and not an exact count, so levels can be added without touching this test.
    EXPECT_GE(shipped->Levels.size(), 10u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
