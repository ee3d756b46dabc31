// An hour of game time (216000 frames at 60 a second) with the digging bot, on three seeds, under the
// sanitizers: nothing logs an error, nothing leaks or reads out of bounds, and the save reads back.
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

class SimulateSoak : public ::testing::TestWithParam<int> {};

TEST_P(SimulateSoak, AnHourOfPlayLogsNoErrorAndTheSaveReadsBack) {
    const std::string command = std::string(testsupport::ProgramPath()) + " simulate --seed " +
                                std::to_string(GetParam()) + " --frames " + std::to_string(HourOfFrames);
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        out.append(buffer.data(), n);
    const int status = pclose(pipe);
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
    EXPECT_GT(summary["depth"], 0) << out;
    // The bot keeps playing: it digs, dies and starts again rather than standing still for the hour.
    EXPECT_GT(summary["swipes"], 1000) << out;
    EXPECT_EQ(summary["bot_restarts_dead"], 0) << out;
    std::printf("%s", out.c_str());  // the hour's figures, for ctest -V
}

INSTANTIATE_TEST_SUITE_P(Seeds, SimulateSoak, ::testing::Values(1, 2, 3));

}  // namespace
