/*
 * Follows section files from JSON text to playable sections. LineJson ties each value to its line,
 * SectionTemplateLoader turns a text into a template or a SectionProblem, and SectionLibrary and
 * SectionChecker work on whole folders. Problems are appended to a list the caller passes in, and
 * their exact wording is compared because designers read it. The later tests write a small valid
 * set into a temporary folder, break one thing at a time, and finally load it into a world.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include "support/TestPaths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "WorldFixture.h"
#include "content/BlockKinds.h"
#include "content/EnemyKinds.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Resources.h"
#include "world/CubeRandomizeActive.h"
#include "world/CubeRandomizeAlt.h"
#include "world/LineJson.h"
#include "world/ObjectKinds.h"
#include "world/SectionChecker.h"
#include "world/SectionContainer.h"
#include "world/SectionLibrary.h"
#include "world/SectionRandomize.h"
#include "world/SectionTemplateLoader.h"
#include "world/WorldData.h"
#include "world/WorldRandom.h"

using game::SectionProblem;
namespace fs = std::filesystem;

namespace {

const fs::path brokenDir = fs::path(testsupport::TestDataDir()) / "sections-broken";

// Block and enemy kinds must be registered before the legend is read, since it is built from the
// registered kinds. Several tests in one process do this, so registering has to bear repetition.
game::SectionLegend SharedLegend() {
    game::RegisterBlockKinds();
    game::RegisterEnemyKinds();
    return game::ObjectKinds::Legend();
}

// Joins the problems into one text for failure messages, so a failed expectation shows what was
// actually reported.
std::string Describe(const std::vector<SectionProblem>& problems) {
    std::string out;
    for (const auto& p : problems)
        out += p.ToString() + "\n";
    return out;
}

TEST(LineJsonTest, EveryValueKnowsItsLine) {
    std::string error;
    int line = 0;
    auto doc = game::LineJson::Parse(
        "{\n  \"grid\": [\n    \"ab\",\n    \"cd\" // a comment\n  ],\n  \"n\": 12\n}", error, line);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->LineOf("/grid"), 2);
    EXPECT_EQ(doc->LineOf("/grid/0"), 3);
    EXPECT_EQ(doc->LineOf("/grid/1"), 4);
    EXPECT_EQ(doc->LineOf("/n"), 6);
    EXPECT_EQ(doc->LineOf("/missing/deeper"), 1) << "falls back to the enclosing value";
    EXPECT_EQ(doc->Value()["grid"][1], "cd");

    EXPECT_FALSE(game::LineJson::Parse("{\n  \"a\": 1,\n  \"b\" 2\n}", error, line));
    EXPECT_EQ(line, 3);
    // Tests the prefix only, because the rest of the message may vary with the parser.
    EXPECT_EQ(error.rfind("JSON syntax: ", 0), 0u) << error;
}

// A key given twice (the last would win) and nesting past the limit are refused at their line, in
// section files and in world.json alike; the lines of a text of any size cost memory in proportion.
TEST(LineJsonTest, DuplicateKeysAndDeepNestingAreRefusedAtTheirLine) {
    const std::string deep = "{\"a\":\n" + std::string(100, '[') + std::string(100, ']') + "}";
    const std::string deepEnough = std::string(64, '[') + std::string(64, ']');
    struct Case {
        std::string text;
        int line;
        std::string error;
    } cases[] = {
        {"{\n  \"name\": \"A\",\n  \"flags\": {},\n  \"name\": \"B\"\n}", 4, "duplicate key 'name'"},
        {"{\"o\": {\"k\": 1,\n \"k\": 2}}", 2, "duplicate key 'k'"},
        {"{\"o\": {\"k\\u0000\": 1, \"k\\u0000\": 2}}", 1, "duplicate key 'k\\x00'"},
        {deep, 2, "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        std::string error;
        int line = 0;
        EXPECT_FALSE(game::LineJson::Parse(c.text, error, line)) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    int line = 0;
    EXPECT_TRUE(game::LineJson::Parse(deepEnough, error, line)) << error;
    // The same key in two sibling objects is no duplicate; keys are compared within one object.
    EXPECT_TRUE(game::LineJson::Parse("{\"a\": {\"k\": 1}, \"b\": {\"k\": 2}}", error, line)) << error;

    std::vector<SectionProblem> problems;
    EXPECT_FALSE(game::WorldData::Parse("{\n\"LoadingSections\": [],\n\"LoadingSections\": []}", "world.json",
                                        problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].ToString(), "world.json:3: duplicate key 'LoadingSections'");
    // A key quoted in a problem shows its control bytes: printed, it neither ends early nor moves the
    // terminal's cursor.
    problems.clear();
    EXPECT_FALSE(game::WorldData::Parse("{\"\\u001b[2J\\u0000\": 1}", "world.json", problems));
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].ToString(), "world.json:1: unknown key '\\x1b[2J\\x00'");

    // One long key over a long list: each value's line is kept once, not with the whole path to it.
    struct rusage before {};
    // ru_maxrss is the peak memory of the process so far, so the difference shows how far parsing
    // pushed it beyond the earlier peak.
    getrusage(RUSAGE_SELF, &before);
    // Had each of the 20000 values kept its whole path, the 20000-byte key alone would cost about
    // 400 MB, far above the 64 MB allowed below.
    std::string wide = "{\"" + std::string(20000, 'k') + "\": [";
    for (int i = 0; i < 20000; ++i)
        wide += i ? ",0" : "0";
    wide += "]}";
    auto doc = game::LineJson::Parse(wide, error, line);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->LineOf("/" + std::string(20000, 'k') + "/19999"), 1);
    struct rusage after {};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes grown";
}

// Each broken file is refused with the line and the reason a designer needs.
TEST(SectionFileTest, BrokenFilesAreRefusedWithLineAndReason) {
    const game::SectionLegend legend = SharedLegend();
    // Maps each file to its expected line and the start of its reason. Rows and columns inside the
    // reasons count from 0, while the lines count from 1.
    const std::map<std::string, std::pair<int, std::string>> expected{
        {"unknown-kind.json", {9, "unknown kind 'Dragonite'"}},
        {"unknown-character.json", {6, "unknown legend character 'Q' in row 2, column 2"}},
        {"ragged-grid.json", {6, "ragged grid: row 2 has 4 columns, the first row 5"}},
        {"cell-outside.json", {12, "cell (7, 1) is outside the 5 x 4 grid"}},
        {"duplicate-name.json", {9, "duplicate name 'a'"}},
        {"width-mismatch.json", {4, "width 7 does not equal the grid's 5 columns"}},
        {"unknown-reference.json", {10, "unknown reference 'ghost'"}},
        {"syntax-error.json", {7, "JSON syntax: "}},
        {"unknown-key.json", {5, "unknown flag 'Flipable'"}},
        {"duplicate-key.json", {8, "duplicate key 'name'"}},
    };
    for (const auto& [file, want] : expected) {
        std::vector<SectionProblem> problems;
        auto section = game::SectionTemplateLoader::Load(brokenDir / file, legend, problems);
        EXPECT_FALSE(section) << file;
        // Exactly one problem per file: a fault must not draw further reports behind it.
        ASSERT_EQ(problems.size(), 1u) << Describe(problems);
        EXPECT_EQ(problems[0].File, file);
        EXPECT_EQ(problems[0].Line, want.first) << problems[0].ToString();
        // Compares only as many characters as expected, which leaves the parser's own words after
        // "JSON syntax: " open.
        EXPECT_EQ(problems[0].Reason.substr(0, want.second.size()), want.second) << problems[0].ToString();
    }

    // Across files: the second section of a name is refused; the rest of the folder still loads.
    game::SectionLibrary library = game::SectionLibrary::Load(brokenDir, legend);
    // Of the whole folder only twin-a.json can be used. The other files are faulty by themselves,
    // and twin-b.json is refused for repeating its name.
    ASSERT_EQ(library.Sections().size(), 1u) << Describe(library.Problems());
    EXPECT_EQ(library.Sections()[0].Template->File, "twin-a.json");
    const auto& all = library.Problems();
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const SectionProblem& p) {
        return p.ToString() == "twin-b.json:3: duplicate name 'Twin' (also in twin-a.json)";
    })) << Describe(all);
}

// A section file or world.json that is not a regular file, or is far too large, is refused at once with
// the reason, not read until it ends (a FIFO never does).
TEST(SectionFileTest, WhatIsNotASectionFileIsRefusedWithTheReason) {
    testsupport::TempDir dir;
    const fs::path fifo = dir.Path() / "Fifo.json";
    // Opening a FIFO for reading normally waits for a writer, and there is none here. A loader
    // that opened it without looking at the file type would hang this test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = dir.Path() / "Folder.json";
    fs::create_directory(folder);
    const fs::path huge = dir.Path() / "world.json";
    // The filler alone has the permitted size, so the JSON around it takes the file 13 bytes over
    // the limit. The stream is a temporary and closes at the end of the statement, so the file is
    // complete when it is loaded.
    std::ofstream(huge) << "{\"notes\": \"" << std::string(game::SectionTemplateLoader::MaxFileBytes, 'x')
                        << "\"}";
    const game::SectionLegend legend = SharedLegend();
    const std::pair<fs::path, std::string> cases[] = {
        {fifo, fifo.string() + " is a FIFO, not a regular file"},
        {folder, folder.string() + " is a folder, not a file"},
        {dir.Path() / "Missing.json",
         "cannot read " + (dir.Path() / "Missing.json").string() + ": No such file or directory"},
    };
    for (const auto& [file, reason] : cases) {
        std::vector<SectionProblem> problems;
        EXPECT_FALSE(game::SectionTemplateLoader::Load(file, legend, problems));
        ASSERT_EQ(problems.size(), 1u) << Describe(problems);
        // These problems concern the file as a whole, so the text has no line number between the
        // file name and the reason.
        EXPECT_EQ(problems[0].ToString(), file.filename().string() + ": " + reason);
    }
    std::vector<SectionProblem> problems;
    EXPECT_FALSE(game::WorldData::Load(fifo, problems));
    EXPECT_FALSE(game::WorldData::Load(huge, problems));
    // Both loads append to the same list: the FIFO's problem comes first, the oversized file's
    // second.
    ASSERT_EQ(problems.size(), 2u) << Describe(problems);
    EXPECT_EQ(problems[1].ToString(), "world.json: " + huge.string() + " is larger than the limit of 1 MiB");
}

TEST(SectionFileTest, TheGameDataPassesTheChecker) {
    game::RegisterBlockKinds();
    game::RegisterEnemyKinds();
    const fs::path data = engine::Resources::DataDir();
    // Checks the sections and world.json together, since the level definitions refer to sections
    // by name and width.
    auto problems = game::SectionChecker::Check(data / "sections", data / "world.json");
    EXPECT_TRUE(problems.empty()) << Describe(problems);
}

class SectionPrefabTest : public worldtest::WorldTest {};

TEST_F(SectionPrefabTest, AFileBecomesASectionWithItsObjectsSettingsAndMarkers) {
    // The section uses each feature once: a legend entry with a setting, one with a randomizer, an
    // object placed in an empty cell, a randomizer attached to a cube of the grid, markers and a
    // trigger. RandomizeMid is left out on purpose, to check that it stays false.
    const std::string text = R"({
  "name": "Sample", "list": "Sections", "width": 5, "weight": 2, "tags": ["Dig", "Crab"],
  "flags": {"Flippable": false, "IsTransition": true},
  "fill": {"RandomizeFirst": true, "RandomizeLast": false},
  "legend": {"L": {"kind": "UnbreakableCube", "Outleft": true},
             "?": {"kind": "Cube", "randomize": [{"type": "CubeRandomizeActive", "Likelihood": 0.25}]}},
  "grid": ["#...#",
           "#L.?#",
           "#ooo#"],
  "objects": [{"kind": "CoinCube", "cell": [2, 1], "Coins": 3, "name": "bonus", "active": false},
              {"at": [2, 2], "randomize": [{"type": "CubeRandomizeAlt", "Alternative": "bonus"}]}],
  "markers": {"start": [2, 0], "dragon": [5, 0]},
  "triggers": [{"name": "Tutorial", "from": [1, 0], "to": [3, 1]}]
})";
    std::vector<SectionProblem> problems;
    auto section = game::SectionTemplateLoader::Parse(text, "Sample.json", SharedLegend(), problems);
    ASSERT_TRUE(section) << Describe(problems);
    EXPECT_EQ(section->Weight, 2);
    EXPECT_EQ(section->Tags, (std::vector<std::string>{"Dig", "Crab"}));
    // The prefab is given its own shared copy of the template, while the parsed one stays with the
    // test.
    auto prefab = game::SectionTemplateLoader::MakePrefab(std::make_shared<game::SectionTemplate>(*section));
    // From here on the test works on an instance: Instantiate makes the objects and
    // GenerateSection returns the tile map on them.
    engine::Object* copy = engine::Instantiate(prefab, worldObject);
    game::TileMap* map = world->GenerateSection(copy);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Columns, 5);
    EXPECT_EQ(map->Rows, 3);
    EXPECT_FALSE(map->Flippable);
    EXPECT_TRUE(map->IsTransition);
    auto* fill = copy->GetComponent<game::SectionRandomize>();
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(fill->RandomizeFirst);
    EXPECT_FALSE(fill->RandomizeMid);
    EXPECT_FALSE(fill->RandomizeLast);

    // The draws are used up in order while the section is initialized. 0.5 is above the likelihood
    // of 0.25, so the first cube is switched off. The object takes effect by existing, so it has
    // to outlive InitializeSection.
    game::ScriptedWorldRandom draws({0.5, 1});  // the "?" cube goes, the alternative shows the coin
    world->Sections.push_back(map);
    world->InitializeSection(map, nullptr, 1);
    auto name = [&](int x, int y) {
        game::WorldObject* wo = map->TileMatrix.Get(x, y);
        // An empty cell gives an empty name, so the checks below can compare with "" instead of
        // handling null.
        return wo ? wo->Owner().Name() : std::string();
    };
    EXPECT_EQ(name(0, 0), "SideWall");
    EXPECT_EQ(name(1, 1), "UnbreakableCube");
    EXPECT_TRUE(map->TileMatrix.Get(1, 1)->Outleft);
    EXPECT_EQ(name(3, 1), "") << "switched off by its randomizer";
    // The coin was written as inactive in a cell the grid leaves empty, so finding it here shows
    // that the alternative switched it on and placed it in the matrix.
    EXPECT_EQ(name(2, 1), "CoinCube") << "the alternative came on";
    EXPECT_EQ(map->TileMatrix.Get(2, 1)->Coins, 3);
    EXPECT_EQ(name(2, 2), "") << "the grid's cube gave way to its alternative";
    // A marker sits at the centre of its cell: column 2 and row 0 give (2.5, -0.5).
    EXPECT_EQ(map->StartPosition->LocalPosition(), engine::Vector3(2.5f, -0.5f, 0));
    // Column 5 lies just beyond a grid of five columns, so a marker may stand outside the grid.
    EXPECT_EQ(map->DragonTransformSpawn->LocalPosition(), engine::Vector3(5.5f, -0.5f, 0));
    engine::Object* trigger = copy->Find("Tutorial");
    ASSERT_NE(trigger, nullptr);
    auto* box = trigger->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsTrigger);
    // Both corner cells belong to the trigger: columns 1 to 3 and rows 0 to 1 make 3 by 2 units,
    // centred at (2.5, -1).
    EXPECT_EQ(box->Size, engine::Vector2(3, 2));
    EXPECT_EQ(trigger->LocalPosition(), engine::Vector3(2.5f, -1, 0));
}

// A small valid set in a folder: the first section, a loop connection, a loading section, a plain
// section and the tutorial.
void WriteFile(const fs::path& dir, const std::string& name, const std::string& text) {
    // An existing file of that name is replaced, which is how the broken cases overwrite parts of
    // the valid set. The folder must already exist.
    std::ofstream(dir / name) << text;
}

void WriteValidSet(const fs::path& dir) {
    // Creates the outer folder as well as "sections", and does nothing where they are already
    // there.
    fs::create_directories(dir / "sections");
    // The numbers just satisfy the checker: a SectionCount of 11 yields 12 sections once the
    // tutorial is done, which is what the first load needs.
    WriteFile(dir, "world.json",
              R"({"LoadingSections": ["Loading5"],
      "LevelDefs": [{"Connection": "Begin", "SectionCount": 11, "Width": 5, "EnemyCount": 2}]})");
    // Begin opens level 0, so it carries both markers and leaves cell (5, 3) free for the gift.
    WriteFile(dir, "sections/Begin.json", R"({"name": "Begin", "list": "Connections", "width": 7,
      "grid": ["#.....#", "#.....#", "#.....#", "#.....#", "#ooooo#"],
      "markers": {"start": [2, 3], "dragon": [6, 0]}})");
    // Loop comes after Begin in file order and is thus the last connection, so its width has to
    // match that of level 0.
    WriteFile(dir, "sections/Loop.json",
              R"({"name": "Loop", "list": "Connections", "width": 5, "grid": ["#ooo#"]})");
    WriteFile(dir, "sections/Loading5.json",
              R"({"name": "Loading5", "list": "Loading", "width": 5, "grid": ["#ooo#"]})");
    WriteFile(dir, "sections/Plain.json",
              R"({"name": "Plain", "list": "Sections", "width": 5, "grid": ["#o.o#"]})");
    WriteFile(dir, "sections/Tutorial.json",
              R"({"name": "Tutorial", "list": "Sections", "width": 5, "weight": 0, "grid": ["#...#"]})");
}

class SectionSetTest : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) { WriteFile(dir.Path(), name, text); }
    // The member hides the free function of the same name, so the leading :: is needed to reach
    // it.
    void WriteValidSet() { ::WriteValidSet(dir.Path()); }
    // Registers the kinds on each call, because the checker has to know them to judge the legends
    // and grids.
    std::vector<SectionProblem> Check() {
        game::RegisterBlockKinds();
        game::RegisterEnemyKinds();
        return game::SectionChecker::Check(dir.Path() / "sections", dir.Path() / "world.json");
    }
    testsupport::TempDir dir;
};

TEST_F(SectionSetTest, TheSetMustGiveGenerationWhatItNeeds) {
    struct Case {
        const char* what;
        // Receives the folder after the valid set was written, and damages one aspect of it.
        std::function<void(const fs::path&)> breakIt;
        const char* reason;
    } cases[] = {
        {"valid", [](const fs::path&) {}, nullptr},
        {"short first level",
         [](const fs::path& d) {
             // A count of 10 yields 11 sections, one fewer than the first load needs.
             WriteFile(d, "world.json", R"({"LoadingSections": ["Loading5"],
               "LevelDefs": [{"Connection": "Begin", "SectionCount": 10, "Width": 5, "EnemyCount": 2}]})");
         },
         "level 0 yields 11 sections once the tutorial is done; the first load needs 12"},
        {"no connection", [](const fs::path& d) { fs::remove(d / "sections/Begin.json"); },
         "level 0 opens with the connection 'Begin', which is not a connection section"},
        {"no loading section", [](const fs::path& d) { fs::remove(d / "sections/Loading5.json"); },
         "level 0 has width 5 but no loading section of that width"},
        {"no tutorial", [](const fs::path& d) { fs::remove(d / "sections/Tutorial.json"); },
         "levels of width 5 carry the tutorial"},
        {"enemy sections only",
         [](const fs::path& d) {
             // Both ordinary sections get the tag Crab, so no untagged section is left for the
             // other enemy kinds the level can draw.
             WriteFile(
                 d, "sections/Plain.json",
                 R"({"name": "Plain", "list": "Sections", "width": 5, "tags": ["Crab"], "grid": ["#o.o#"]})");
             fs::remove(d / "sections/Tutorial.json");
             WriteFile(
                 d, "sections/Tutorial.json",
                 R"({"name": "Tutorial", "list": "Sections", "width": 5, "tags": ["Crab"], "grid": ["#...#"]})");
         },
         "level 0 (width 5) can draw the enemy kinds FireballThrower, BabyDragon and then has no section to "
         "pick"},
        {"gift cell taken",
         [](const fs::path& d) {
             // Row 3 now has a cube in column 5, exactly where the gift goes.
             WriteFile(d, "sections/Begin.json", R"({"name": "Begin", "list": "Connections", "width": 7,
               "grid": ["#.....#", "#.....#", "#.....#", "#....o#", "#ooooo#"],
               "markers": {"start": [2, 3], "dragon": [6, 0]}})");
         },
         "the gift cell (5, 3) of the first section must stay free"},
        {"no markers",
         [](const fs::path& d) {
             // The dragon marker stays, so the complaint can only be about the missing start.
             WriteFile(d, "sections/Begin.json", R"({"name": "Begin", "list": "Connections", "width": 7,
               "grid": ["#.....#", "#.....#", "#.....#", "#.....#", "#ooooo#"], "markers": {"dragon": [6, 0]}})");
         },
         "the first section needs a 'start' marker"},
        {"wide last connection",
         [](const fs::path& d) {
             // Loop becomes 7 wide while level 0 is 5 wide, so it no longer fits in the tutorial's
             // place.
             WriteFile(d, "sections/Loop.json",
                       R"({"name": "Loop", "list": "Connections", "width": 7, "grid": ["#ooooo#"]})");
         },
         "the last connection section (in file order) stands in for the tutorial when level 0 repeats"},
    };
    for (const auto& c : cases) {
        // Clears what the previous case left behind; a removed or altered section would otherwise
        // carry over. world.json is simply written again with the valid set.
        fs::remove_all(dir.Path() / "sections");
        WriteValidSet();
        c.breakIt(dir.Path());
        auto problems = Check();
        // The first case has no reason and must pass untouched. Without it, the later cases could
        // find their message in a set that was faulty from the start.
        if (!c.reason) {
            EXPECT_TRUE(problems.empty()) << c.what << "\n" << Describe(problems);
            continue;
        }
        // One change can cause several problems, so the expected reason only has to be among them,
        // as part of a longer text.
        EXPECT_TRUE(std::any_of(
            problems.begin(), problems.end(),
            [&](const SectionProblem& p) { return p.Reason.find(c.reason) != std::string::npos; }))
            << c.what << "\n"
            << Describe(problems);
    }
}

class RuntimeLoadTest : public worldtest::WorldTest {
protected:
    testsupport::TempDir dir;
};

TEST_F(RuntimeLoadTest, ABadFileIsSkippedWithAnErrorAndTheRestLoads) {
    game::RegisterBlockKinds();
    game::RegisterEnemyKinds();
    WriteValidSet(dir.Path());
    // The legend has no entry for '?', so this file is bad while the rest of the set stays usable.
    WriteFile(dir.Path(), "sections/Broken.json",
              R"({"name": "Broken", "list": "Sections", "width": 5, "grid": ["#o?o#"]})");
    auto* container = worldObject->AddComponent<game::SectionContainer>();
    // Loading still succeeds: at run time a bad section file costs that section and one logged
    // error, not the game's start.
    ASSERT_TRUE(game::SectionLibrary::LoadGameData(dir.Path(), container, *world));
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Error,
        "Skipped a bad section file: Broken.json:1: unknown legend character '?' in row 0, column 2"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // Plain and Tutorial make up the section list, Begin and Loop the connections. The loading
    // section is kept apart, in the world itself.
    EXPECT_EQ(container->SectionList.size(), 2u);
    EXPECT_EQ(container->ConnectionList.size(), 2u);
    ASSERT_EQ(world->LoadingSections.size(), 1u);
    EXPECT_EQ(world->LoadingSections[0]->Name(), "Loading5");
    world->GenerateRun();
    // The count of 11 gives 12 with the opening connection, and the tutorial makes it 13.
    EXPECT_EQ(world->CurrentRun().LevelInfos.at(0).SectionInfos.size(), 13u);

    // Unlike a section file, world.json cannot be skipped: a syntax error in it makes the whole
    // load fail.
    WriteFile(dir.Path(), "world.json", "{ not json");
    EXPECT_FALSE(game::SectionLibrary::LoadGameData(dir.Path(), container, *world));
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "Bad world data: world.json:1: JSON syntax"));
}

}  // namespace
