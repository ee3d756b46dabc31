#pragma once
// Subcommands of the program (`quenlow roll --seed 3`, `quenlow check-sections data/sections`, ...).
// Each lives in its own source file in app/ and registers itself with a static CommandRegistration.

#include <functional>
#include <string>
#include <vector>

namespace app {

struct Command {
    std::string name;
    std::string usage;  // one line: arguments and what it does
    // Receives the arguments after the command's name; returns the exit code (2 for bad arguments).
    std::function<int(const std::vector<std::string>& args)> run;
};

std::vector<Command>& Commands();

struct CommandRegistration {
    CommandRegistration(std::string name, std::string usage,
                        std::function<int(const std::vector<std::string>&)> run) {
        Commands().push_back({std::move(name), std::move(usage), std::move(run)});
    }
};

}  // namespace app
