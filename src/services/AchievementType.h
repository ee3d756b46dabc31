#pragma once
// The twenty achievements: eight ranks for the mission levels, nine best depths and three story
// events. Their names are also the keys of the saved unlock flags ("Achievement[" + name + "]").

#include <array>
#include <string_view>

namespace game {

enum class AchievementType {
    Queen = 0,
    Princess = 1,
    Duchess = 2,
    Marchioness = 3,
    Countess = 4,
    Viscountess = 5,
    Baroness = 6,
    Dame = 7,
    BestScore120000 = 8,
    BestScore90000 = 9,
    BestScore60000 = 10,
    BestScore30000 = 11,
    BestScore24000 = 12,
    BestScore18000 = 13,
    BestScore12000 = 14,
    BestScore6000 = 15,
    BestScore1000 = 16,
    HappilyEverAfter = 17,
    NoOneLeftBehind = 18,
    ChickenRun = 19,
    Size = 20,
};

inline constexpr int AchievementCount = static_cast<int>(AchievementType::Size);

inline constexpr std::array<std::string_view, AchievementCount> AchievementNames = {
    "Queen",           "Princess",         "Duchess",         "Marchioness",
    "Countess",        "Viscountess",      "Baroness",        "Dame",
    "BestScore120000", "BestScore90000",   "BestScore60000",  "BestScore30000",
    "BestScore24000",  "BestScore18000",   "BestScore12000",  "BestScore6000",
    "BestScore1000",   "HappilyEverAfter", "NoOneLeftBehind", "ChickenRun"};

// The type's name; empty for Size and anything past it.
inline constexpr std::string_view NameOf(AchievementType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < AchievementCount ? AchievementNames[static_cast<size_t>(i)] : std::string_view{};
}

}  // namespace game
