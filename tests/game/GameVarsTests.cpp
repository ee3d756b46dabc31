#include "game/GameVars.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The spans are built from raw ticks; a wrong unit would be off by orders of magnitude.
TEST(GameVars, TimeSpansHoldTheirDurations) {
    struct Case {
        const char* name;
        engine::TimeSpan span;
        double seconds;
    };
    const Case cases[] = {
        {"SaveMeMaxDuration", GameVars::SaveMeMaxDuration, 6},
        {"MinTimeBetweenAds", GameVars::MinTimeBetweenAds, 90},
        {"SaveInvulnerabilityTime", GameVars::SaveInvulnerabilityTime, 0.5},
        {"Reminders[0]", GameVars::Reminders[0], 86400},
        {"Reminders[1]", GameVars::Reminders[1], 5 * 86400},
        {"Reminders[2]", GameVars::Reminders[2], 14 * 86400},
        {"FirstTimeBetweenGifts", GameVars::FirstTimeBetweenGifts, 600},
        {"TimeBetweenGifts", GameVars::TimeBetweenGifts, 86400},
        {"LuckyTimeCooldown", GameVars::LuckyTimeCooldown, 180},
        {"FirstTimeBetweenRateUs", GameVars::FirstTimeBetweenRateUs, 420},
        {"TimeBetweenRateUs", GameVars::TimeBetweenRateUs, 7 * 86400},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.span.TotalSeconds(), c.seconds) << c.name;
    EXPECT_EQ(GameVars::SaveMeMaxDuration, engine::TimeSpan::FromSeconds(6));
}

TEST(GameVars, StoreLevelMultiplierRisesByATenthPerLevel) {
    ASSERT_EQ(GameVars::StoreLevelMultiplier.size(), 11u);
    for (size_t level = 0; level < GameVars::StoreLevelMultiplier.size(); ++level) {
        // The nearest float to the decimal, as the cost formula was tuned with.
        EXPECT_EQ(GameVars::StoreLevelMultiplier[level],
                  static_cast<float>(1.0 + 0.1 * static_cast<double>(level)))
            << "level " << level;
    }
}

}  // namespace
}  // namespace game
