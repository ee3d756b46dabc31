#pragma once
// The names of the mission kinds as text: they make the missions' terms ("Mission." + name), name the
// counters' icons and the rows of the mission table.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/MissionType.h"

namespace game {

// "KillEnemy" for MissionType::KillEnemy; empty for a value that is no kind.
std::string_view MissionTypeName(MissionType type);
// The kind of that exact name ("None" included); none for any other text.
std::optional<MissionType> ParseMissionType(std::string_view name);
// Every kind but None, in value order.
const std::vector<MissionType>& CountedMissionTypes();

}  // namespace game
