// The desktop program: parses the command line and runs the game or one of its tools.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"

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
        "  --help       show this help and exit\n"
        "  --version    show the version and exit\n");
    auto commands = app::Commands();
    std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    if (!commands.empty()) std::printf("\nCommands:\n");
    for (const auto& c : commands) std::printf("  %-16s %s\n", c.name.c_str(), c.usage.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty()) {
        for (const auto& c : app::Commands()) {
            if (c.name == args[0]) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
        }
    }
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        }
        if (arg == "--version") {
            std::printf("quenlow %s\n", QUENLOW_VERSION);
            return 0;
        }
        std::fprintf(stderr, "quenlow: unknown option '%s' (try --help)\n", arg.c_str());
        return 2;
    }
    std::printf("quenlow %s\n", QUENLOW_VERSION);
    return 0;
}
