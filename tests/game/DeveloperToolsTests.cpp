/*
 * Checks the file names that the two screenshot tools build from a given date and time.
 */
#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "game/ScreenShotManager.h"
#include "game/StickerCamera.h"

namespace {

TEST(DeveloperToolsTest, ScreenshotNamesCarryTheLocalTimeInTheirTwoForms) {
    struct Case {
        engine::DateTime at;
        const char* manager;
        const char* sticker;
    };
    // The first case tells the padding apart: at 9:05:07 the manager pads everything but the hour,
    // giving 90507, while the sticker form pads nothing, giving 9.5.7.
    for (const Case& c :
         {Case{{2024, 1, 2, 9, 5, 7}, "Screenshot_20240102_90507.png", "Screenshot 2024-1-2 9.5.7.png"},
          Case{{2025, 12, 31, 23, 59, 0},
               "Screenshot_20251231_235900.png",
               "Screenshot 2025-12-31 23.59.0.png"}}) {
        EXPECT_EQ(game::ScreenShotManager::FileName(c.at), c.manager);
        EXPECT_EQ(game::StickerCamera::FileName(c.at), c.sticker);
    }
}

}  // namespace
