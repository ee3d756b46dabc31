#pragma once
// Reads a subcommand's arguments one by one and says what is wrong with a bad one, as the game's own
// options do: "quenlow simulate: --frames takes a number of frames from 1 to 100000000, not '0'",
// followed by the command's usage line.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class CommandArguments {
public:
    CommandArguments(std::string command, std::string usage, const std::vector<std::string>& args);

    // Steps to the next argument; false after the last.
    bool Next();
    const std::string& Current() const { return args[at]; }
    bool Is(std::string_view option) const { return Current() == option; }

    // The value that follows the current option; none (reported) when it is missing.
    std::optional<std::string> Value();
    // A whole number from min to max after the current option; none (reported) otherwise.
    std::optional<int> Int(int min, int max, std::string_view what);

    // Prints "quenlow COMMAND: why" and the usage line to standard error; returns 2, the exit code of a
    // bad command line. The first report of a parse is the one printed.
    int Fail(const std::string& why);
    // The current argument is not one the command knows.
    int Unknown();
    // 2 when something was reported, else 0.
    int ExitCode() const { return failed ? 2 : 0; }
    bool Failed() const { return failed; }

private:
    std::string command;
    std::string usage;
    const std::vector<std::string>& args;
    size_t at = static_cast<size_t>(-1);
    bool failed = false;
};

// Why a folder a command was given cannot be used ("no such folder", "not a folder", the system's
// reason), or "" when it can.
std::string FolderProblem(const std::filesystem::path& dir);

}  // namespace app
