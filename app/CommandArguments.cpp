/*
 * Walks a subcommand's argument list with one moving index and turns the first mistake into a
 * message and exit code 2. A command loops on Next(), tests the current argument and takes values
 * through Value() or Int(), which move the index past what they read. A failure sticks and ends
 * the loop at its next step.
 */
#include "CommandArguments.h"

#include <cstdio>
#include <limits>

#include "engine/core/Strings.h"

namespace app {

// The argument list is kept by reference, so it must outlive this object.
CommandArguments::CommandArguments(std::string c, std::string u, const std::vector<std::string>& a)
    : command(std::move(c)), usage(std::move(u)), args(a) {}

bool CommandArguments::Next() {
    if (failed) return false;
    // The index starts at the largest size_t, so the first step wraps it to 0.
    ++at;
    return at < args.size();
}

std::optional<std::string> CommandArguments::Value() {
    const std::string& option = Current();
    // A following "--name" counts as the next option, not as the value, while "-5" is accepted.
    if (at + 1 >= args.size() || args[at + 1].rfind("--", 0) == 0 || args[at + 1].empty()) {
        Fail(option + " needs a value");
        return std::nullopt;
    }
    return args[++at];
}

std::optional<int> CommandArguments::Int(int min, int max, std::string_view what) {
    // Read before Value() steps on, since Current() is the value afterwards.
    const std::string option = Current();
    auto text = Value();
    if (!text) return std::nullopt;
    auto n = engine::Strings::ParseIntInvariant(*text);
    if (!n || *n < min || *n > max) {
        const bool anyInt = min == std::numeric_limits<int>::min() && max == std::numeric_limits<int>::max();
        const std::string range = anyInt ? "" : " from " + std::to_string(min) + " to " + std::to_string(max);
        Fail(option + " takes " + std::string(what) + range + ", not " + engine::Strings::Quoted(*text));
        return std::nullopt;
    }
    return n;
}

int CommandArguments::Fail(const std::string& why) {
    if (!failed) {
        std::fprintf(stderr, "quenlow %s: %s\nusage: quenlow %s %s\n", command.c_str(), why.c_str(),
                     command.c_str(), usage.c_str());
    }
    failed = true;
    return 2;
}

int CommandArguments::Unknown() {
    const std::string& arg = Current();
    if (arg.rfind("-", 0) == 0) return Fail("unknown option " + engine::Strings::Quoted(arg));
    return Fail("unexpected argument " + engine::Strings::Quoted(arg));
}

std::string FolderProblem(const std::filesystem::path& dir) {
    std::error_code ec;
    const auto status = std::filesystem::status(dir, ec);
    // A missing path can set ec too, so it is tested first to give the plain reason.
    if (status.type() == std::filesystem::file_type::not_found) return "no such folder";
    if (ec) return ec.message();
    if (status.type() != std::filesystem::file_type::directory) return "not a folder";
    return "";
}

}  // namespace app
