/*
 * Supplies what tests need around the engine: a log that stays off the console unless asked for, a
 * throwaway folder, a child process without root's rights, and a filter over recorded events.
 * These helpers do not depend on one another.
 */
#include "support/EngineFixture.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

namespace testsupport {

EngineTest::EngineTest() {
    // Tests read the log through the capture; QUENLOW_TEST_LOG=1 prints it as well.
    const char* show = std::getenv("QUENLOW_TEST_LOG");
    engine::Log::SetPrinting(show && *show == '1');
}
EngineTest::~EngineTest() = default;

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    // A name that is taken and a failed creation both give false, and each leads to a new random
    // name, up to 100 times.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("quenlow-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) {
            path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ec);
}

std::string RunUnprivileged(const std::function<std::string()>& body) {
    int out[2];
    if (::pipe(out) != 0) return "cannot make a pipe";
    const pid_t child = ::fork();
    if (child < 0) return "cannot fork";
    if (child == 0) {
        ::close(out[0]);
        constexpr uid_t Nobody = 65534;
        // Groups and group id are dropped before the user id, because after setuid the process may
        // no longer change them.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
            ::_exit(3);
        // The child leaves through _exit on each path after this, so it never runs the test
        // program's exit handlers.
        const std::string said = body();
        for (size_t at = 0; at < said.size();) {
            ssize_t n = ::write(out[1], said.data() + at, said.size() - at);
            if (n <= 0) ::_exit(4);
            at += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(out[1]);
    // Reads to the end before waiting: a child with more to say than the pipe holds would
    // otherwise block forever. The end arrives only because the parent closed its own write end.
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the unprivileged child failed with status " + std::to_string(status);
    return said;
}

std::vector<std::string> Journal::Only(const std::string& what) const {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        // Splits at the last colon, so a name may hold colons itself: "A:B:hide" is the event
        // "hide" of "A:B".
        auto colon = l.rfind(':');
        if (colon != std::string::npos && l.substr(colon + 1) == what) out.push_back(l.substr(0, colon));
    }
    return out;
}

}  // namespace testsupport
