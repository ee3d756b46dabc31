// `quenlow check-sections [DIR]`: reads every section file of DIR (data/sections by default) with the
// world.json beside it and reports each problem as "file:line: reason". Exit 0 when there is none.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Commands.h"
#include "content/BlockKinds.h"
#include "engine/scene/Resources.h"
#include "world/SectionChecker.h"

namespace {

int RunCheckSections(const std::vector<std::string>& args) {
    std::filesystem::path dir;
    std::filesystem::path world;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--world" && i + 1 < args.size()) {
            world = args[++i];
        } else if (!args[i].empty() && args[i][0] != '-' && dir.empty()) {
            dir = args[i];
        } else {
            std::fprintf(stderr, "usage: quenlow check-sections [DIR] [--world FILE]\n");
            return 2;
        }
    }
    if (dir.empty()) dir = engine::Resources::DataDir() / "sections";
    if (world.empty()) {
        // The world.json beside the section folder, else the game's own.
        std::filesystem::path beside = (dir / "..").lexically_normal() / "world.json";
        std::error_code ec;
        world = std::filesystem::exists(beside, ec) ? beside : engine::Resources::DataDir() / "world.json";
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "quenlow check-sections: %s is not a folder\n", dir.string().c_str());
        return 2;
    }
    game::RegisterBlockKinds();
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

app::CommandRegistration reg("check-sections", "[DIR] [--world FILE]  check the section files",
                             &RunCheckSections);

}  // namespace
