// `quenlow roll --seed N`: rolls the run that generation draws for a seed (levels, widths, enemy
// kinds and section names) without building anything. The same seed gives the same run.
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommandArguments.h"
#include "Commands.h"
#include "content/BlockKinds.h"
#include "content/EnemyKinds.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "game/SaveGame.h"
#include "world/SectionContainer.h"
#include "world/SectionLibrary.h"
#include "world/World.h"

namespace {

// Serves both the argument parser and the command's registration, so the two texts cannot drift
// apart.
constexpr const char* Arguments = "--seed N [--tutorial-done] [--data DIR]";

// Sets up just enough of the game to generate a run: a headless engine, the block and enemy kinds,
// and a world filled from the data folder. No frame is ever run. Returns 1 when the game data
// cannot be loaded and 0 once the run is printed; bad arguments end with the parser's own code.
int RunRoll(const std::vector<std::string>& args) {
    std::optional<int> seed;
    bool tutorialDone = false;
    std::filesystem::path dataDir = engine::Resources::DataDir();
    app::CommandArguments in("roll", Arguments, args);
    while (in.Next()) {
        if (in.Is("--seed")) {
            seed = in.Int(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), "a whole number");
        } else if (in.Is("--tutorial-done")) {
            tutorialDone = true;
        } else if (in.Is("--data")) {
            if (auto dir = in.Value()) dataDir = *dir;
        } else {
            in.Unknown();
        }
    }
    if (in.Failed()) return in.ExitCode();
    // The default folder is checked as well, so this message can name --data when the switch was
    // not given.
    if (std::string why = app::FolderProblem(dataDir); !why.empty()) {
        return in.Fail("--data " + engine::Strings::Printable(dataDir.string(), 200) + ": " + why);
    }
    if (!seed) {
        // The drawn seed is printed so that the same run can be rolled again with --seed.
        seed = engine::RandomGenerator::FromClock().Next();
        std::printf("no seed given; rolling seed %d\n", *seed);
    }

    engine::Engine headless(std::make_unique<engine::HeadlessBackend>());
    game::RegisterBlockKinds();
    game::RegisterEnemyKinds();
    engine::Object* holder = engine::Object::Create("World");
    auto* container = holder->AddComponent<game::SectionContainer>();
    auto* world = holder->AddComponent<game::World>();
    if (!game::SectionLibrary::LoadGameData(dataDir, container, *world)) {
        std::fprintf(stderr, "quenlow roll: the game data in %s cannot be used\n",
                     engine::Strings::Printable(dataDir.string(), 200).c_str());
        return 1;
    }
    // Kept in memory only: the roll never saves.
    game::SaveGame::Instance().SetTutorialComplete(tutorialDone);
    // Generation draws from the global generator and from the world's own shuffles, so both take
    // the seed. Seeding after the data is loaded and right before GenerateRun keeps earlier draws
    // from shifting the result.
    engine::Random::InitState(*seed);
    world->SetShuffleSeed(*seed);
    world->GenerateRun();

    std::printf("seed %d, tutorial %s\n", *seed, tutorialDone ? "done" : "not done");
    const auto& levels = world->CurrentRun().LevelInfos;
    // The index pairs each rolled level with its definition, whose width is printed, so LevelDefs
    // must hold at least as many entries as the run has levels.
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto& level = levels[i];
        std::string tags;
        // The separator goes before every tag but the first; a level without tags leaves the
        // string empty and prints "none".
        for (const auto& t : level.EnemyTags)
            tags += (tags.empty() ? "" : ", ") + t;
        std::printf("level %zu  width %d  enemies: %s\n", i, world->LevelDefs[i].Width,
                    tags.empty() ? "none" : tags.c_str());
        for (size_t j = 0; j < level.SectionInfos.size(); ++j) {
            std::printf("  %2zu %s\n", j, level.SectionInfos[j]->TemplateName().c_str());
        }
    }
    return 0;
}

// Constructed during static initialization, which is how the command gets its name, help text and
// function without a call from here.
app::CommandRegistration reg("roll", std::string(Arguments) + "  print the run that generation draws",
                             &RunRoll);

}  // namespace
