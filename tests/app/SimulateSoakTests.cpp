// An hour of game time (216000 frames at 60 a second) with the digging bot, on three seeds, under the
// sanitizers: nothing logs an error, nothing leaks or reads out of bounds, and the save reads back.
// And a seed plays one run, whatever the clock and the heap's addresses.
// Long: run with ./test.sh -L soak.
#include <gtest/gtest.h>
#include "support/TestPaths.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr int HourOfFrames = 60 * 60 * 60;

std::string SimulateCommand(int seed, int frames) {
    return std::string(testsupport::ProgramPath()) + " simulate --seed " + std::to_string(seed) +
           " --frames " + std::to_string(frames);
}

// What the command printed, and its wait status once it has ended.
std::string ReadAll(FILE* pipe, int& status) {
    std::string out;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        out.append(buffer.data(), n);
    status = pclose(pipe);
    return out;
}

class SimulateSoak : public ::testing::TestWithParam<int> {};

TEST_P(SimulateSoak, AnHourOfPlayLogsNoErrorAndTheSaveReadsBack) {
    FILE* pipe = popen(SimulateCommand(GetParam(), HourOfFrames).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    int status = 0;
    const std::string out = ReadAll(pipe, status);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by a signal\n" << out;
    std::map<std::string, long long> summary;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (auto eq = line.find('='); eq != std::string::npos)
            summary[line.substr(0, eq)] = std::atoll(line.c_str() + eq + 1);
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_EQ(summary["frames"], HourOfFrames) << out;
    EXPECT_EQ(summary["errors"], 0) << out;
    EXPECT_EQ(summary["save_readable"], 1) << out;
    // Somewhere below the first section within the hour (the depth printed is the run under way
    // when the hour ends, which may have just begun).
    EXPECT_GT(summary["deepest_section"], 0) << out;
    // The bot keeps playing: it digs, dies and starts again rather than standing still for the hour.
    EXPECT_GT(summary["swipes"], 1000) << out;
    EXPECT_EQ(summary["bot_restarts_dead"], 0) << out;
    std::printf("%s", out.c_str());  // the hour's figures, for ctest -V
}

INSTANTIATE_TEST_SUITE_P(Seeds, SimulateSoak, ::testing::Values(1, 2, 3));

// Two runs of one seed side by side, the second with the allocator laid out and filled otherwise
// (glibc's and the address sanitizer's), print the same summary but for the timings. On this seed
// the character meets store blocks within the two minutes, whose stock was once drawn from the clock.
TEST(SimulateSameSeed, PlaysTheSameRunWhateverTheClockAndTheHeap) {
    const std::string command = SimulateCommand(2, 2 * 60 * 60);
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string shifted = "MALLOC_PERTURB_=7 MALLOC_MMAP_THRESHOLD_=4096 ASAN_OPTIONS=" +
                                std::string(asan && *asan ? std::string(asan) + ":" : "") +
                                "redzone=256:malloc_fill_byte=7 " + command;
    FILE* plain = popen(command.c_str(), "r");
    ASSERT_NE(plain, nullptr);
    FILE* other = popen(shifted.c_str(), "r");
    ASSERT_NE(other, nullptr);
    int plainStatus = 0, otherStatus = 0;
    const std::string plainOut = ReadAll(plain, plainStatus);
    const std::string otherOut = ReadAll(other, otherStatus);
    ASSERT_TRUE(WIFEXITED(plainStatus) && WIFEXITED(otherStatus)) << plainOut << "\n" << otherOut;
    auto played = [](const std::string& out) {
        std::string kept;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("logic_", 0) != 0) kept += line + "\n";
        }
        return kept;
    };
    EXPECT_NE(played(plainOut).find("frames=7200\n"), std::string::npos) << plainOut;
    EXPECT_EQ(played(plainOut), played(otherOut));
}

}  // namespace
