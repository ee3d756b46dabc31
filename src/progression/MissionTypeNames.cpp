/*
 * Translates mission kinds to names and back through one array indexed by the enum's value, which
 * also yields the list of kinds that can be counted. The order of the array is therefore part of
 * its meaning.
 */
#include "progression/MissionTypeNames.h"

#include <array>

namespace game {

namespace {

// In value order: the name of MissionType v is Names[v].
constexpr std::array<std::string_view, 34> Names{
    "None",
    "Pacifist",
    "KillEnemy",
    "StepOnEnemy",
    "HitBackFireball",
    "NearMissDragonFire",
    "HitFallingWildPig",
    "RunOverEnemy",
    "LetThemDoTheWork",
    "KillEnemyWithSpike",
    "KillEnemyWithFireball",
    "ChickenPassLevel",
    "PassLevel",
    "ScarePidgeon",
    "HitBackThwomp",
    "BreakFloor",
    "BreakFireballCube",
    "KillFromBelow",
    "BreakSpikeFromAbove",
    "BreakCrabFromAbove",
    "KillWhileFalling",
    "KillAllEnemiesInLevel",
    "DragonKillPigeon",
    "PassLevelNoCoins",
    "MakeTwoCombo",
    "MakeThreeCombo",
    "EscapeRurav",
    "EscapeRuravWithChicken",
    "BreakSpike",
    "KillEnemyWithGiftBox",
    "KillFirefly",
    "BreakWheelbarrows",
    "KillEnemiesWithBombs",
    "BecomeBest",
};

// BecomeBest, the last name, has the value 33, and 33 + 1 matches the 34 names. Only the length is
// checked here: a kind inserted in the middle needs its name at the same position.
static_assert(static_cast<int>(MissionType::BecomeBest) + 1 == static_cast<int>(Names.size()));

}  // namespace

std::string_view MissionTypeName(MissionType type) {
    const int v = static_cast<int>(type);
    if (v < 0 || v >= static_cast<int>(Names.size())) return {};
    return Names[static_cast<size_t>(v)];
}

// The comparison is exact, so "killenemy" finds nothing.
std::optional<MissionType> ParseMissionType(std::string_view name) {
    for (size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) return static_cast<MissionType>(i);
    }
    return std::nullopt;
}

const std::vector<MissionType>& CountedMissionTypes() {
    static const std::vector<MissionType> types = [] {
        std::vector<MissionType> all;
        // Starts at 1 to leave out None, which has the value 0.
        for (size_t i = 1; i < Names.size(); ++i)
            all.push_back(static_cast<MissionType>(i));
        return all;
    }();
    return types;
}

}  // namespace game
