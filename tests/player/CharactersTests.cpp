/*
 * Checks the character catalogue together with the saved game: the catalogue says which characters
 * exist and are enabled, the saved game which are owned, rescued and current. Lookups, counts and
 * random draws combine the two. Both are shared by the whole process, so the fixture installs a
 * small catalogue and a fresh save for each test and puts them back afterwards. The last two tests
 * cover the refusal of bad JSON and the shipped catalogue.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>

#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/scene/Resources.h"
#include "game/SaveGame.h"
#include "player/Characters.h"
#include "support/EngineFixture.h"

using game::Characters;

namespace {

class CharactersTest : public testsupport::EngineTest {
protected:
    CharactersTest() {
        engine::Preferences::Instance().Open(prefs.Path() / "preferences.json");
        game::SaveGame::ResetInstance();
        Characters catalogue;
        catalogue.Default = "digger";
        // "Robot" keeps its capital to exercise lookups that ignore case, and "ghost" is the one
        // disabled entry.
        catalogue.SerializeList = {{"digger", "digger", 0, true, 0},
                                   {"miner", "miner", 2500, true, 1},
                                   {"Robot", "Robot", 5000, true, 2},
                                   {"ghost", "ghost", 100, false, 0}};
        Characters::Install(catalogue);
    }
    // Reload brings the shipped catalogue back, so no later test sees this small one.
    ~CharactersTest() override {
        Characters::Reload();
        game::SaveGame::ResetInstance();
    }
    game::SaveGame& Save() { return game::SaveGame::Instance(); }
    // Gathers the distinct results of n draws. The callers seed the generator first, so the same
    // set comes out on each run.
    std::set<std::string> Draws(int n) {
        std::set<std::string> out;
        for (int i = 0; i < n; ++i)
            out.insert(Characters::ChooseNewCharacter());
        return out;
    }
    testsupport::TempDir prefs;
};

TEST_F(CharactersTest, OnlyEnabledCharactersAreListedCountedAndFound) {
    EXPECT_EQ(Characters::Total(), 3);
    EXPECT_EQ(Characters::ByName("ghost"), nullptr);
    // Marked owned and rescued on purpose: if disabled characters counted, the two totals below
    // would be 2 and 1.
    Save().SetCharacterOwned("ghost", true);
    Save().SetCharacterRescued("ghost", true);
    EXPECT_EQ(Characters::OwnedCount(), 1) << "the default counts as owned on a fresh save";
    EXPECT_EQ(Characters::RescuedCount(), 0);
    ASSERT_NE(Characters::ByName("MINER"), nullptr);
    EXPECT_EQ(Characters::ByName("MINER")->Scene, "miner");
    // Pending are the enabled characters not yet owned, here miner and Robot.
    EXPECT_EQ(Characters::PendingList().size(), 2u);
    EXPECT_EQ(Characters::GetUnlockedCharacters().size(), 1u);
}

TEST_F(CharactersTest, TheSavedGameOwnsAndStartsWithTheCataloguesDefault) {
    Characters miners;
    miners.Default = "miner";
    miners.SerializeList = {{"miner", "miner", 0, true, 0}, {"digger", "digger", 0, true, 0}};
    // Installed before this test first touches the saved game, which takes its starting character
    // from the catalogue.
    Characters::Install(miners);
    EXPECT_EQ(Save().CurrentCharacter(), "miner");
    EXPECT_EQ(Save().PreviousCharacter(), "miner");
    EXPECT_TRUE(Save().CharacterOwned("Miner"));
    // Being listed, or free, is not enough to be owned at the start; only the default is.
    EXPECT_FALSE(Save().CharacterOwned("digger"));
}

TEST_F(CharactersTest, ProductIdsAreLowerCaseNames) {
    EXPECT_EQ(Characters::ByName("robot")->ProductId(), "quenlow.character.robot");
    // Only the product id is lowered; the reference name keeps the catalogue's spelling.
    EXPECT_EQ(Characters::ByName("robot")->ReferenceName(), "Robot");
    EXPECT_EQ(Characters::ByName("digger")->DisplayName(), "digger") << "no term: the name itself";
}

TEST_F(CharactersTest, ChooseNewCharacterPrefersOwnedUnrescuedOthers) {
    engine::Random::InitState(9);
    // Only the current one owned: the default.
    EXPECT_EQ(Draws(10), (std::set<std::string>{"digger"}));

    // Owned are now digger, miner and Robot. Digger is current and miner is rescued, which leaves
    // Robot alone.
    Save().SetCharacterOwned("miner", true);
    Save().SetCharacterOwned("Robot", true);
    Save().SetCharacterRescued("miner", true);
    EXPECT_EQ(Draws(30), (std::set<std::string>{"Robot"})) << "not rescued comes first";

    Save().SetCharacterRescued("Robot", true);
    Save().SetCharacterRescued("digger", true);
    EXPECT_EQ(Draws(60), (std::set<std::string>{"miner", "Robot"}))
        << "all rescued: any owned but the current";

    // What is left out is the current character, not the default, so digger can be drawn again.
    Save().SetCurrentCharacter("miner");
    EXPECT_EQ(Draws(60), (std::set<std::string>{"digger", "Robot"}));
}

TEST_F(CharactersTest, ChooseToUnlockDrawsAnUnownedCharacterUntilAllAreOwned) {
    engine::Random::InitState(2);
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i)
        seen.insert(Characters::ChooseToUnlock().value_or("?"));
    // Ghost is not owned either, but being disabled it is never offered.
    EXPECT_EQ(seen, (std::set<std::string>{"miner", "Robot"}));
    Save().SetCharacterOwned("miner", true);
    Save().SetCharacterOwned("Robot", true);
    EXPECT_FALSE(Characters::ChooseToUnlock());
}

TEST_F(CharactersTest, ABadCatalogueIsRefusedWithItsReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    for (const Case& c :
         {Case{"[]", "the catalogue must be an object"},
          Case{R"({"DefaultCharacter": "digger"})", "'SerializeList' must be a list"},
          Case{R"({"SerializeList": [{"Name": "a"}]})", "character 0: needs a 'Name' and a 'Scene'"},
          Case{R"({"SerializeList": [{"Name": "a", "Scene": "a", "SumToUnlock": "x"}]})",
               "character 0: 'SumToUnlock' must be a whole number"},
          Case{R"({"DefaultCharacter": 3, "SerializeList": []})", "'DefaultCharacter' must be a text"},
          // Owned under one text and sold under the other, the character would be lost once bought.
          Case{R"({"SerializeList": [{"Name": "a", "Scene": "a"}, {"Name": "Miner", "Scene": "miner"}]})",
               "character 1 ('Miner'): its 'Name' and its 'Scene' ('miner') must be the same text"}}) {
        // Fresh for each case, so a reason left by the one before cannot pass for this one.
        std::string error;
        EXPECT_FALSE(Characters::FromJson(nlohmann::json::parse(c.text), error)) << c.text;
        EXPECT_EQ(error, c.reason) << c.text;
    }
}

TEST_F(CharactersTest, TheShippedCatalogueKeysEveryCharacterByOneLowerCaseName) {
    // Replaces the fixture's catalogue with the shipped one.
    Characters::Reload();
    const auto& list = Characters::List();
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(Characters::DefaultCharacter(), "digger");
    for (const auto& c : list) {
        // One text serves as both name and scene, so a character is owned under the same key it is
        // sold under.
        EXPECT_EQ(c.Name, c.Scene);
        for (char ch : c.Scene)
            EXPECT_FALSE(ch >= 'A' && ch <= 'Z') << c.Scene;
    }
    // Reading the shipped catalogue must not have logged an error either.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
