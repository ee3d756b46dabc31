// The desktop program: runs one of its tools, or parses the command line and plays the game.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"
#include "DesktopOptions.h"
#include "DesktopProgram.h"
#include "platform/StandInSettings.h"

namespace app {
std::vector<Command>& Commands() {
    static std::vector<Command> commands;
    return commands;
}
}  // namespace app

namespace {

void PrintUsage() {
    std::printf(
        "Usage: quenlow [options]\n"
        "       quenlow <command> [arguments]\n"
        "\n"
        "Options:\n"
        "%s"
        "\n"
        "Stand-ins for the outside services (see the README):\n"
        "%s",
        app::DesktopOptionsParser::Usage(), platform::StandInSettings::Usage());
    auto commands = app::Commands();
    std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    if (!commands.empty()) std::printf("\nCommands:\n");
    for (const auto& c : commands)
        std::printf("  %-16s %s\n", c.name.c_str(), c.usage.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // Over a file-size limit a write then fails and the save says so, instead of the process being
    // killed on the spot and leaving its temporary file.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty()) {
        for (const auto& c : app::Commands()) {
            if (c.name == args[0]) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
        }
    }
    const app::DesktopCommandLine line = app::DesktopOptionsParser::Parse(args);
    if (!line.Ok()) {
        std::fprintf(stderr, "quenlow: %s (try --help)\n", line.Error.c_str());
        return 2;
    }
    if (line.Help) {
        PrintUsage();
        return 0;
    }
    if (line.Version) {
        std::printf("quenlow %s\n", QUENLOW_VERSION);
        return 0;
    }
    app::DesktopProgram program(line.Options);
    return program.Run();
}
