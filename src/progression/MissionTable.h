#pragma once
// The mission table as data: data/missions.json holds "Levels", one entry per mission level in order,
// each a list of one to three missions {"Type": <kind name>, "Count": <target, at least 1>}.
//
//   {"Levels": [[{"Type": "BreakFloor", "Count": 10}, {"Type": "PassLevel", "Count": 1}], ...]}

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progression/Mission.h"

namespace game {

class MissionManager;

struct MissionTable {
    static constexpr const char* AssetName = "missions";

    // One entry per level, one to three missions each.
    std::vector<std::vector<Mission>> Levels;

    // The table in that text; none with error naming the level and mission at fault.
    static std::optional<MissionTable> Parse(std::string_view text, std::string& error);
    // The game's table from the data folder; none, with the error logged, when it is missing or bad.
    static std::optional<MissionTable> LoadGameData();
    // Hands every level to the manager as a mission set, in order.
    void AddTo(MissionManager& manager) const;
};

}  // namespace game
