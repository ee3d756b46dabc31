/*
 * Converts enemy kinds to names and back through one table, searched linearly when parsing.
 */
#include "world/EnemyTag.h"

namespace game {

namespace {
// Entry i must name the enumerator of value i: both conversions cast between index and tag, so
// reordering either list alone would mismatch them.
constexpr std::array<std::string_view, 7> names{"Crab",       "FireballThrower", "BabyDragon", "Spider",
                                                "WarriorPig", "WildPig",         "Thwomp"};
}

std::string_view EnemyTagName(EnemyTag tag) {
    int i = static_cast<int>(tag);
    return i >= 0 && i < static_cast<int>(names.size()) ? names[i] : std::string_view{};
}

std::optional<EnemyTag> ParseEnemyTag(std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<EnemyTag>(i);
    }
    return std::nullopt;
}

bool IsEnemyTagName(std::string_view name) {
    return ParseEnemyTag(name).has_value();
}

}  // namespace game
