/*
 * Turns the mission table's JSON text into lists of missions and hands them to the manager.
 * Parsing is all or nothing: the first bad level or mission ends it with a message and no table,
 * so a level's place in the list always matches its number. Loading logs that message, and the
 * hand-over pads each level to three slots.
 */
#include "progression/MissionTable.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "progression/MissionManager.h"
#include "progression/MissionTypeNames.h"

namespace game {

namespace {

// Takes indices from 0 and names them from 1, as mission levels are counted: (0, 2) gives "level
// 1, mission 3".
std::string Where(size_t level, size_t mission) {
    return "level " + std::to_string(level + 1) + ", mission " + std::to_string(mission + 1);
}

}  // namespace

std::optional<MissionTable> MissionTable::Parse(std::string_view text, std::string& error) {
    // Exceptions are switched off, so malformed text comes back as a discarded value for the test
    // below; the last argument allows comments in the table.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false, true);
    if (json.is_discarded() || !json.is_object()) {
        error = "the table is not a JSON object";
        return std::nullopt;
    }
    const auto levels = json.find("Levels");
    if (levels == json.end() || !levels->is_array()) {
        error = "\"Levels\" must be a list of levels";
        return std::nullopt;
    }
    MissionTable table;
    for (size_t l = 0; l < levels->size(); ++l) {
        const nlohmann::json& level = (*levels)[l];
        if (!level.is_array() || level.empty() || level.size() > 3) {
            error = "level " + std::to_string(l + 1) + ": a level holds one to three missions";
            return std::nullopt;
        }
        std::vector<Mission> missions;
        for (size_t m = 0; m < level.size(); ++m) {
            const nlohmann::json& entry = level[m];
            // An entry that is not an object gets the end iterator for both, so the test below
            // rejects it before anything is dereferenced.
            const auto type = entry.is_object() ? entry.find("Type") : entry.end();
            const auto count = entry.is_object() ? entry.find("Count") : entry.end();
            if (type == entry.end() || !type->is_string() || count == entry.end() ||
                !count->is_number_integer()) {
                error = Where(l, m) + ": a mission is {\"Type\": name, \"Count\": target}";
                return std::nullopt;
            }
            const std::optional<MissionType> kind = ParseMissionType(type->get<std::string>());
            if (!kind || *kind == MissionType::None) {
                error = Where(l, m) + ": no mission kind \"" + type->get<std::string>() + "\"";
                return std::nullopt;
            }
            // Read as a wide integer, so that the range is checked before the value is narrowed to
            // int.
            const auto target = count->get<long long>();
            if (target < 1 || target > 1000000) {
                error = Where(l, m) + ": the target must be from 1 to 1000000";
                return std::nullopt;
            }
            missions.push_back({*kind, static_cast<int>(target)});
        }
        table.Levels.push_back(std::move(missions));
    }
    return table;
}

std::optional<MissionTable> MissionTable::LoadGameData() {
    const std::optional<std::string> text = engine::Resources::LoadText(AssetName);
    if (!text) return std::nullopt;
    std::string error;
    std::optional<MissionTable> table = Parse(*text, error);
    if (!table) engine::Log::Error(std::string("The mission table ") + AssetName + ".json: " + error);
    return table;
}

void MissionTable::AddTo(MissionManager& manager) const {
    for (const std::vector<Mission>& level : Levels) {
        // A level of two missions passes its own values for slots 0 and 1 and (None, -1), the mark
        // of an absent slot, for slot 2.
        auto slot = [&](size_t i) { return i < level.size() ? level[i] : Mission{MissionType::None, -1}; };
        manager.AddMissionSet(slot(0).Type, slot(0).Count, slot(1).Type, slot(1).Count, slot(2).Type,
                              slot(2).Count);
    }
}

}  // namespace game
