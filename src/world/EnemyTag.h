#pragma once
// The kinds of enemy. Their names double as section tags: a section tagged with an enemy kind is only
// used in levels that drew that kind.

#include <array>
#include <optional>
#include <string_view>

namespace game {

enum class EnemyTag : int {
    Crab = 0,
    FireballThrower = 1,
    BabyDragon = 2,
    Spider = 3,
    WarriorPig = 4,
    WildPig = 5,
    Thwomp = 6
};

inline constexpr std::array<EnemyTag, 7> AllEnemyTags{
    EnemyTag::Crab,       EnemyTag::FireballThrower, EnemyTag::BabyDragon, EnemyTag::Spider,
    EnemyTag::WarriorPig, EnemyTag::WildPig,         EnemyTag::Thwomp};

// The value's name ("Crab", ...); empty for a value outside the enumeration.
std::string_view EnemyTagName(EnemyTag tag);
std::optional<EnemyTag> ParseEnemyTag(std::string_view name);
bool IsEnemyTagName(std::string_view name);

}  // namespace game
