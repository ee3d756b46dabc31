/*
 * Checks the device facts held in static state: defaults first, then overrides, then the return to
 * defaults. The getters must report whatever was set last, and the reset must drop it again.
 */
#include "engine/core/SystemInfo.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SystemInfoTest, DefaultsAndOverrides) {
    // Other tests share these static values, so the defaults can be checked only after a reset.
    SystemInfo::ResetForTests();
    EXPECT_GT(SystemInfo::SystemMemorySize(), 0);  // read from /proc/meminfo
    EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "");
    EXPECT_EQ(SystemInfo::SupportedRenderTargetCount(), 8);
    EXPECT_EQ(SystemInfo::ScreenWidth(), 720);
    EXPECT_EQ(SystemInfo::ScreenHeight(), 1280);
    EXPECT_EQ(SystemInfo::ScreenDpi(), 0.0f);
    EXPECT_FALSE(SystemInfo::OperatingSystem().empty());

    // Each value differs from the default checked above or can't be mistaken for it, so a setter
    // without effect would show.
    SystemInfo::SetSystemMemorySize(2999);
    SystemInfo::SetGraphicsDeviceName("Mali-G72");
    SystemInfo::SetSupportedRenderTargetCount(1);
    SystemInfo::SetScreenSize(1080, 1920);
    SystemInfo::SetScreenDpi(440);
    SystemInfo::SetDeviceModel("Phone 1");
    SystemInfo::SetOperatingSystem("Android OS 13");
    EXPECT_EQ(SystemInfo::SystemMemorySize(), 2999);
    EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "Mali-G72");
    EXPECT_EQ(SystemInfo::SupportedRenderTargetCount(), 1);
    EXPECT_EQ(SystemInfo::ScreenWidth(), 1080);
    EXPECT_EQ(SystemInfo::ScreenHeight(), 1920);
    EXPECT_EQ(SystemInfo::ScreenDpi(), 440.0f);
    EXPECT_EQ(SystemInfo::DeviceModel(), "Phone 1");
    EXPECT_EQ(SystemInfo::OperatingSystem(), "Android OS 13");

    SystemInfo::ResetForTests();
    // The real memory size depends on the machine, so the test can only demand that the override
    // is gone.
    EXPECT_NE(SystemInfo::SystemMemorySize(), 2999);
    EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "");
    EXPECT_EQ(SystemInfo::ScreenWidth(), 720);
}

}  // namespace
}  // namespace engine
