/*
 * Runs the built program as a separate process and checks the exit code and text of its
 * check-sections and roll commands. RunProgram collects both into a Result. Across the tests 0
 * means success, 1 means faults were found, and 2 means the command could not work with its
 * arguments.
 */
#include <gtest/gtest.h>
#include "support/TestPaths.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "engine/scene/Resources.h"

namespace {

struct Result {
    int exitCode = -1;
    std::string output;
};

// Runs the program with arguments (no shell words in them) and collects its standard output.
Result RunProgram(const std::string& arguments) {
    Result r;
    // Standard error is dropped, so the texts the tests look for must arrive on standard output.
    std::string command = std::string(testsupport::ProgramPath()) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    size_t n;
    // Reads to the end of the output before closing, so the program can finish writing.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        r.output.append(buffer.data(), n);
    int status = pclose(pipe);
    // pclose returns a wait status, not the exit code. A program ended by a signal gives -1, like
    // one that could not be started.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(SectionCommandsTest, CheckSectionsPassesTheGameDataAndNamesTheFaultsOfBrokenFiles) {
    Result good = RunProgram("check-sections " + (engine::Resources::DataDir() / "sections").string());
    EXPECT_EQ(good.exitCode, 0) << good.output;

    Result bad = RunProgram(std::string("check-sections ") + testsupport::TestDataDir() + "/sections-broken");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("unknown-kind.json:9: unknown kind 'Dragonite'"), std::string::npos)
        << bad.output;
    EXPECT_NE(bad.output.find("twin-b.json:3: duplicate name 'Twin'"), std::string::npos) << bad.output;

    EXPECT_EQ(RunProgram("check-sections /no/such/folder").exitCode, 2);
}

TEST(SectionCommandsTest, RollGivesTheSameRunForTheSameSeed) {
    Result first = RunProgram("roll --seed 1");
    Result again = RunProgram("roll --seed 1");
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.output, again.output);
    EXPECT_NE(first.output.find("level 0  width 5"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("   0 Entrance\n   1 Tutorial\n"), std::string::npos) << first.output;
    // A different seed must change the output; otherwise the equality above would also hold for a
    // program that ignores the seed.
    EXPECT_NE(RunProgram("roll --seed 2").output, first.output);
    EXPECT_EQ(RunProgram("roll --seed one").exitCode, 2);
}

}  // namespace
