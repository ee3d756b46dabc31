// `quenlow check-sections [DIR]`: reads every section file of DIR (data/sections by default) with the
// world.json beside it and reports each problem as "file:line: reason". Exit 0 when there is none.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandArguments.h"
#include "Commands.h"
#include "content/BlockKinds.h"
#include "content/EnemyKinds.h"
#include "engine/core/Strings.h"
#include "engine/scene/Resources.h"
#include "world/SectionChecker.h"

namespace {

// Shared by the usage line that a bad argument prints and the registration at the end, so both
// show the same text.
constexpr const char* Arguments = "[DIR] [--world FILE]";

int RunCheckSections(const std::vector<std::string>& args) {
    std::filesystem::path dir;
    std::filesystem::path world;
    app::CommandArguments in("check-sections", Arguments, args);
    while (in.Next()) {
        if (in.Is("--world")) {
            // Value() has already reported a missing file when it returns nothing, and that
            // failure makes the next Next() return false, so the loop needs no exit of its own.
            if (auto file = in.Value()) world = *file;
        } else if (!in.Current().empty() && in.Current()[0] != '-' && dir.empty()) {
            dir = in.Current();
        } else if (!in.Current().empty() && in.Current()[0] != '-') {
            in.Fail("checks one folder at a time, not also " + engine::Strings::Quoted(in.Current()));
        } else {
            in.Unknown();
        }
    }
    if (in.Failed()) return in.ExitCode();
    if (dir.empty()) dir = engine::Resources::DataDir() / "sections";
    // The folder's parent is worked out on the text alone: data/sections/.. folds to data/, which
    // gives data/world.json.
    if (world.empty()) {
        // The world.json beside the section folder, else the game's own.
        std::filesystem::path beside = (dir / "..").lexically_normal() / "world.json";
        // With an error code exists() reports trouble instead of throwing; a path that cannot be
        // examined counts as absent, and the game's own file is used.
        std::error_code ec;
        world = std::filesystem::exists(beside, ec) ? beside : engine::Resources::DataDir() / "world.json";
    }
    if (std::string why = app::FolderProblem(dir); !why.empty()) {
        // An unusable folder counts as a bad command line: Fail() prints the usage and returns 2,
        // which keeps it apart from the 1 for problems found.
        return in.Fail(engine::Strings::Printable(dir.string(), 200) + ": " + why);
    }
    game::RegisterBlockKinds();
    game::RegisterEnemyKinds();
    auto problems = game::SectionChecker::Check(dir, world);
    for (const auto& p : problems)
        std::printf("%s\n", p.ToString().c_str());
    if (!problems.empty()) {
        std::printf("%zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
        return 1;
    }
    std::printf("all sections of %s are usable\n", dir.string().c_str());
    return 0;
}

app::CommandRegistration reg("check-sections", std::string(Arguments) + "  check the section files",
                             &RunCheckSections);

}  // namespace
