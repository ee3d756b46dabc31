/*
 * Checks two hardware-dependent choices, the low-performance verdict and the use of multiple
 * render targets, against made-up devices. Each table row is written into the static SystemInfo
 * values, then the Util function is called without arguments and reads them back.
 */
#include "game/Util.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SystemInfo.h"

namespace game {
namespace {

class UtilTest : public ::testing::Test {
protected:
    // The values are static and outlive a test, so they are reset on both sides of it.
    void SetUp() override { engine::SystemInfo::ResetForTests(); }
    void TearDown() override { engine::SystemInfo::ResetForTests(); }

    // Sets all three values together, so a row inherits nothing from the one before; SetUp runs
    // once per test, not per row.
    static void Device(int memoryMb, std::string gpu, int renderTargets = 4) {
        engine::SystemInfo::SetSystemMemorySize(memoryMb);
        engine::SystemInfo::SetGraphicsDeviceName(std::move(gpu));
        engine::SystemInfo::SetSupportedRenderTargetCount(renderTargets);
    }
};

TEST_F(UtilTest, LowPerformanceByMemoryThenByGraphicsChip) {
    struct Case {
        int memory;
        const char* gpu;
        bool low;
    };
    // The 2999 and 3000 rows share a chip, pinning the limit: 3000 MB passes, and from there the
    // name decides.
    const Case cases[] = {
        {2999, "NVIDIA GeForce RTX 3080", true},  // too little memory, whatever the chip
        {3000, "NVIDIA GeForce RTX 3080", false},
        {3000, "Qualcomm Adreno306", true},
        {3000, "Adreno 306", false},  // fragments match as written
        {3000, "adreno306", false},   // and case-sensitively
        {8000, "ARM Mali400 MP", true},
        {8000, "Adreno205", true},  // the last entry
        {8000, "", false},
    };
    for (const auto& c : cases) {
        Device(c.memory, c.gpu);
        EXPECT_EQ(Util::IsLowPerformanceDevice(), c.low) << c.memory << " MB, \"" << c.gpu << "\"";
    }
}

TEST_F(UtilTest, MultipleRenderTargets) {
    struct Case {
        int targets;
        const char* gpu;
        bool use;
    };
    // Two targets suffice, one does not; an empty name leaves the count to decide.
    const Case cases[] = {
        {4, "Mali-G76", false}, {4, "Adreno (TM) 640", true}, {4, "ARM Mali-G76", true},  // prefix only
        {4, "", true},          {2, "PowerVR", true},         {1, "Adreno (TM) 640", false},
        {1, "", false},         {0, "Mali-G76", false},
    };
    for (const auto& c : cases) {
        Device(8000, c.gpu, c.targets);
        EXPECT_EQ(Util::UseMultipleRenderTargets(), c.use) << c.targets << " targets, \"" << c.gpu << "\"";
    }
}

}  // namespace
}  // namespace game
