/*
 * Checks how the world picks sections and enemy kinds for its levels, from one weighted draw up to
 * complete runs on the game's data. A level starts with its connection section, may carry the
 * tutorial next, and is then filled by weighted picks among the sections that fit its width and
 * drawn enemy kinds. Tag counts lower the weight of what was picked lately, and the world
 * remembers enemy kinds from one level to the next. Tests set the catalogues, level definitions
 * and tutorial state before generating, because each of them changes the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "WorldFixture.h"
#include "content/BlockKinds.h"
#include "content/EnemyKinds.h"
#include "engine/core/Random.h"
#include "engine/scene/Resources.h"
#include "game/SaveGame.h"
#include "world/EnemyTag.h"
#include "world/SectionContainer.h"
#include "world/SectionLibrary.h"
#include "world/WorldRandom.h"

using engine::LogLevel;
using game::LevelDef;
using game::SectionInfoRef;

namespace {

// The prefab gets no build function: these entries are picked and compared by name or pointer, and
// no object is made from them.
SectionInfoRef Entry(const std::string& name, int width, float weight, std::vector<std::string> tags) {
    auto e = std::make_shared<game::SectionInfo>();
    e->Template = engine::MakePrefab(name, nullptr);
    e->Width = width;
    e->Weight = weight;
    e->Tags = std::move(tags);
    return e;
}

std::vector<std::string> Names(const game::LevelInfo& level) {
    std::vector<std::string> out;
    for (const auto& e : level.SectionInfos)
        out.push_back(e->TemplateName());
    return out;
}

// Both catalogues hold entries of width 5 and 7, so a pick of the wrong width shows in its name.
// The connection is kept in a field so that tests replacing the catalogues can pass it in again.
class WorldGenerationTest : public worldtest::WorldTest {
protected:
    WorldGenerationTest() {
        connection = Entry("Connection5", 5, 1, {});
        world->SetCatalogues({Entry("Tutorial", 5, 0, {"Tutorial"}), Entry("Plain5", 5, 1, {"Dig"}),
                              Entry("Plain7", 7, 1, {"Dig"})},
                             {connection, Entry("Connection7", 7, 1, {})});
        world->SetShuffleSeed(7);
    }
    SectionInfoRef connection;
};

TEST_F(WorldGenerationTest, WeightedPickWalksTheListAndDampsRecentTags) {
    auto x = Entry("X", 5, 1, {"A"});
    auto y = Entry("Y", 5, 1, {"B"});
    const std::vector<SectionInfoRef> list{x, y};
    game::TagCounts counts{{"A", 0}, {"B", 0}};
    {
        // The draw is used up by the weights in list order, and a remainder of zero still picks
        // the current entry. A draw of 1 therefore ends on X, while 1.01 leaves 0.01 for Y. Later
        // calls need no script because only their computed weights are read.
        game::ScriptedWorldRandom draws({1.0, 1.01});
        EXPECT_EQ(world->ChooseSection(list, counts), x) << "a draw of 1 of 2 uses up X exactly";
        EXPECT_EQ(world->ChooseSection(list, counts), y);
    }
    game::World::UpdateTagCount(counts, x->Tags);
    EXPECT_EQ(counts, (game::TagCounts{{"A", 3}, {"B", 0}}));
    // Weights are computed during a pick and stored in the entries, so ChooseSection has to run
    // before they are read. A count of 3 divides the weight by 3, while a count of 0 leaves it
    // whole.
    world->ChooseSection(list, counts);
    EXPECT_FLOAT_EQ(x->ComputedWeight, 1.0f / 3);
    EXPECT_FLOAT_EQ(y->ComputedWeight, 1.0f);

    // A pick lowers the other counts by one, not below zero, and adds 3 for each tag of the chosen
    // entry: A goes from 3 to 2 and B from 0 to 3.
    game::World::UpdateTagCount(counts, y->Tags);
    EXPECT_EQ(counts, (game::TagCounts{{"A", 2}, {"B", 3}}));
    world->ChooseSection(list, counts);
    EXPECT_FLOAT_EQ(x->ComputedWeight, 0.5f);
    EXPECT_FLOAT_EQ(y->ComputedWeight, 1.0f / 3);

    // Two picks later a tag no longer weighs anything down; a tag listed twice gains twice.
    game::World::UpdateTagCount(counts, {"C", "C"});
    game::World::UpdateTagCount(counts, {});
    EXPECT_EQ(counts, (game::TagCounts{{"A", 0}, {"B", 1}, {"C", 5}}));
}

TEST_F(WorldGenerationTest, ADrawOfZeroPicksTheFirstEntryEvenWithoutWeight) {
    auto none = Entry("None", 5, 0, {});
    auto some = Entry("Some", 5, 1, {});
    game::ScriptedWorldRandom draws({0.0});
    // Nothing is left to use up at a draw of exactly 0, so the first entry is taken although its
    // weight is 0. A weight of 0 alone does not rule an entry out.
    EXPECT_EQ(world->ChooseSection({none, some}, {}), none);
}

TEST_F(WorldGenerationTest, ChoosingFromNothingIsAnErrorNotACrash) {
    EXPECT_EQ(world->ChooseSection({}, {}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ChooseSection called with no sections to choose from"));
}

TEST_F(WorldGenerationTest, EnemyKindsDrawnLatelyAreNotDrawnAgain) {
    world->LevelDefs = {{"Connection5", 2, 5, 2}, {"Connection5", 2, 5, 2}};
    game::LevelInfo first = world->GenerateLevel(world->LevelDefs[0]);
    ASSERT_EQ(first.EnemyTags.size(), 2u);
    EXPECT_EQ(world->UsedEnemyTags(), first.EnemyTags);
    game::LevelInfo second = world->GenerateLevel(world->LevelDefs[1]);
    ASSERT_EQ(second.EnemyTags.size(), 2u);
    for (const auto& tag : second.EnemyTags) {
        EXPECT_EQ(std::count(first.EnemyTags.begin(), first.EnemyTags.end(), tag), 0) << tag;
    }
    EXPECT_EQ(world->UsedEnemyTags().size(), 4u);
}

TEST_F(WorldGenerationTest, WhenAtMostOneKindIsLeftTheMemoryStartsOver) {
    world->LevelDefs = {{"Connection5", 0, 5, 7}};
    // Six kinds are remembered and seven are asked for. Seven different kinds can come out only if
    // the memory is emptied first, and it then holds these seven rather than thirteen.
    world->UsedEnemyTags() = {"Crab", "FireballThrower", "BabyDragon", "Spider", "WarriorPig", "WildPig"};
    game::LevelInfo level = world->GenerateLevel(world->LevelDefs[0]);
    std::set<std::string> drawn(level.EnemyTags.begin(), level.EnemyTags.end());
    EXPECT_EQ(drawn.size(), 7u) << "drawn from every allowed kind";
    EXPECT_EQ(world->UsedEnemyTags().size(), 7u);
}

TEST_F(WorldGenerationTest, FromLevelTenTheShooterAndTheCrusherAreAlwaysAllowed) {
    // The eleven definitions are equal, so it is the place of the last one in the list that makes
    // it level 10. One kind is drawn, and the two fixed ones follow it.
    world->LevelDefs.assign(11, {"Connection5", 1, 5, 1});
    game::LevelInfo level = world->GenerateLevel(world->LevelDefs[10]);
    ASSERT_EQ(level.EnemyTags.size(), 3u);
    EXPECT_EQ(level.EnemyTags[1], "FireballThrower");
    EXPECT_EQ(level.EnemyTags[2], "Thwomp");
}

TEST_F(WorldGenerationTest, OnlySectionsOfDrawnEnemyKindsAreEligible) {
    auto spider = Entry("SpiderCave", 5, 1, {"Spider", "Wide"});
    auto crab = Entry("CrabCave", 5, 1, {"Crab"});
    world->SetCatalogues({spider, crab}, {connection});
    world->LevelDefs = {{"Connection5", 20, 5, 1}};
    game::SaveGame::Instance().SetTutorialComplete(true);
    // Only the spider may appear at level 0.
    for (game::EnemyTag tag : game::AllEnemyTags) {
        // These definitions start at level 1 and so keep their kinds out of level 0. The spider
        // gets no definition, and a kind without one is not restricted.
        if (tag != game::EnemyTag::Spider) world->EnemyDefs.push_back({tag, 1, 10});
    }
    game::LevelInfo level = world->GenerateLevel(world->LevelDefs[0]);
    EXPECT_EQ(level.EnemyTags, std::vector<std::string>{"Spider"});
    // One connection and 20 picks make 21; with the tutorial done, no extra entry is added. The
    // Wide tag is not an enemy kind and does not keep the spider's section out.
    ASSERT_EQ(level.SectionInfos.size(), 21u);
    for (size_t i = 1; i < level.SectionInfos.size(); ++i)
        EXPECT_EQ(level.SectionInfos[i], spider);
}

TEST_F(WorldGenerationTest, LevelsOpenWithTheirConnectionAndWidthFiveCarriesTheTutorial) {
    struct Case {
        int width;
        bool tutorialDone;
        size_t entries;
        std::string second;
    } cases[] = {
        {5, false, 2 + 4, "Tutorial"},
        {5, true, 1 + 4, "Plain5"},
        {7, false, 1 + 4, "Plain7"},
    };
    for (const auto& c : cases) {
        game::SaveGame::Instance().SetTutorialComplete(c.tutorialDone);
        // The definition asks for four sections besides the connection. An unfinished tutorial
        // adds one more at width 5, which gives 6 entries, but at width 7 the total stays 5.
        LevelDef d{c.width == 5 ? "Connection5" : "Connection7", 4, c.width, 0};
        auto names = Names(world->GenerateLevel(d));
        ASSERT_EQ(names.size(), c.entries) << c.width;
        EXPECT_EQ(names[0], d.Connection);
        EXPECT_EQ(names[1], c.second);
    }
}

TEST_F(WorldGenerationTest, MissingPiecesAreReportedAndSkipped) {
    world->LevelDefs = {{"NoSuchConnection", 3, 9, 2}};
    world->SetCatalogues({Entry("Plain5", 5, 1, {})}, {connection});
    world->GenerateRun();
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "There are no selectable sections given the design restictions"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "There is no connection section named NoSuchConnection"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "The first level has 0 sections"));
    ASSERT_EQ(world->CurrentRun().LevelInfos.size(), 1u);
    EXPECT_TRUE(world->CurrentRun().LevelInfos[0].SectionInfos.empty());
    // A run without a single section still counts as generated, so the world does not ask for
    // another one.
    EXPECT_FALSE(world->ShouldGenerateRun());

    world->LevelDefs = {{"Connection5", 3, 5, 2}};
    log.Clear();
    world->GenerateRun();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "There is no section named Tutorial"));
    // The missing tutorial is left out without a replacement: one connection and three picks make
    // 4.
    EXPECT_EQ(world->CurrentRun().LevelInfos[0].SectionInfos.size(), 4u);

    // No enemy kind allowed at all: nothing to draw, and still a level.
    for (game::EnemyTag tag : game::AllEnemyTags)
        world->EnemyDefs.push_back({tag, 1, 2});
    game::LevelInfo level = world->GenerateLevel(world->LevelDefs[0]);
    EXPECT_TRUE(level.EnemyTags.empty());
    EXPECT_EQ(level.SectionInfos.size(), 4u);
}

TEST_F(WorldGenerationTest, TheSameSeedsRollTheSameLevels) {
    world->LevelDefs = {{"Connection5", 8, 5, 2}, {"Connection7", 8, 7, 2}};
    auto roll = [&] {
        // A roll depends on both random sources and on the enemy kinds remembered so far. Unless
        // all three are reset, the second roll would start from what the first one left behind.
        world->UsedEnemyTags().clear();
        world->SetShuffleSeed(42);
        engine::Random::InitState(42);
        world->GenerateRun();
        std::vector<std::string> out;
        for (const auto& level : world->CurrentRun().LevelInfos) {
            auto names = Names(level);
            out.insert(out.end(), level.EnemyTags.begin(), level.EnemyTags.end());
            out.insert(out.end(), names.begin(), names.end());
        }
        return out;
    };
    EXPECT_EQ(roll(), roll());
}

// The game's own data: a thousand runs, and no level is ever left without sections to pick.
TEST_F(WorldGenerationTest, AThousandSeedsOfTheGameDataNeverFindAnEmptyList) {
    game::RegisterBlockKinds();
    game::RegisterEnemyKinds();
    auto* container = worldObject->AddComponent<game::SectionContainer>();
    ASSERT_TRUE(game::SectionLibrary::LoadGameData(engine::Resources::DataDir(), container, *world));
    // Loading must add no error of its own, so that the count after the loop speaks for generation
    // alone.
    ASSERT_EQ(log.Count(LogLevel::Error), 0);
    for (int seed = 1; seed <= 1000; ++seed) {
        game::SaveGame::Instance().SetTutorialComplete(seed % 2 == 0);
        world->SetShuffleSeed(seed);
        engine::Random::InitState(seed);
        world->GenerateRun();
        const auto& levels = world->CurrentRun().LevelInfos;
        ASSERT_EQ(levels.size(), world->LevelDefs.size());
        ASSERT_GE(levels[0].SectionInfos.size(), 12u) << "seed " << seed;
        for (size_t i = 0; i < levels.size(); ++i) {
            // The expected size is the connection, the defined number of sections and, for odd
            // seeds at width 5, the tutorial. An exact match shows that no pick came back empty
            // and was skipped.
            ASSERT_EQ(levels[i].SectionInfos.size(),
                      1 + static_cast<size_t>(world->LevelDefs[i].SectionCount) +
                          (seed % 2 == 1 && world->LevelDefs[i].Width == 5 ? 1 : 0))
                << "seed " << seed << " level " << i;
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
