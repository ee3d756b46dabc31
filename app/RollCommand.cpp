// `quenlow roll --seed N`: rolls the run that generation draws for a seed (levels, widths, enemy
// kinds and section names) without building anything. The same seed gives the same run.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "content/BlockKinds.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "world/SectionContainer.h"
#include "world/SectionLibrary.h"
#include "world/World.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: quenlow roll --seed N [--tutorial-done] [--data DIR]\n");
    return 2;
}

int RunRoll(const std::vector<std::string>& args) {
    std::optional<int> seed;
    bool tutorialDone = false;
    std::filesystem::path dataDir = engine::Resources::DataDir();
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--seed" && i + 1 < args.size()) {
            seed = engine::Strings::ParseIntInvariant(args[++i]);
            if (!seed) return Usage();
        } else if (args[i] == "--tutorial-done") {
            tutorialDone = true;
        } else if (args[i] == "--data" && i + 1 < args.size()) {
            dataDir = args[++i];
        } else {
            return Usage();
        }
    }
    if (!seed) {
        seed = engine::RandomGenerator::FromClock().Next();
        std::printf("no seed given; rolling seed %d\n", *seed);
    }

    engine::Engine headless;
    game::RegisterBlockKinds();
    engine::Object* holder = engine::Object::Create("World");
    auto* container = holder->AddComponent<game::SectionContainer>();
    auto* world = holder->AddComponent<game::World>();
    if (!game::SectionLibrary::LoadGameData(dataDir, container, *world)) return 1;
    world->TutorialCompleteSource = [tutorialDone] { return tutorialDone; };
    engine::Random::InitState(*seed);
    world->SetShuffleSeed(*seed);
    world->GenerateRun();

    std::printf("seed %d, tutorial %s\n", *seed, tutorialDone ? "done" : "not done");
    const auto& levels = world->CurrentRun().LevelInfos;
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto& level = levels[i];
        std::string tags;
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

app::CommandRegistration reg("roll", "--seed N  print the run that generation draws", &RunRoll);

}  // namespace
