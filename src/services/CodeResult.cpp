/*
 * Turns a redeem reply into a few bounded values and then into changes of the saved game. The
 * constructor only reads: it parses the text, takes the three integers through Read and Int, and
 * resolves the character names against the catalogue. Apply is the only step that touches the
 * save. It adds hearts on each call, so a grant must be applied once; the caller has to see to
 * that.
 */
#include "services/CodeResult.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/SaveGame.h"
#include "player/Characters.h"
#include "services/ServicesHost.h"

namespace game {

int CodeResult::Int(const nlohmann::json& values, const std::string& key) {
    if (!values.is_object()) return 0;
    auto it = values.find(key);
    if (it == values.end() || !it->is_number_integer()) return 0;
    // The parser holds non-negative integers as unsigned, so each signedness is tested against the
    // int range in its own type: 2147483647 passes, 2147483648 gives 0.
    if (it->is_number_unsigned()) {
        const auto v = it->get<unsigned long long>();
        return v <= static_cast<unsigned long long>(INT_MAX) ? static_cast<int>(v) : 0;
    }
    const auto v = it->get<long long>();
    return v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : 0;
}

namespace {

// Int, with a warning for a value that is there and is not one.
int Read(const nlohmann::json& json, const char* key) {
    const int value = CodeResult::Int(json, key);
    if (value != 0 || !json.is_object()) return value;
    auto it = json.find(key);
    // Int answers 0 both for a real 0 and for a refused value. A missing key or a literal 0 stays
    // silent; 1.5, "7" or 3000000000 is logged.
    if (it != json.end() && !(it->is_number_integer() && *it == 0))
        engine::Log::Warning(std::string("The promo reply's \"") + key +
                             "\" is not a 32-bit integer; it counts as 0");
    return 0;
}

}  // namespace

CodeResult::CodeResult(std::string_view jsontext) {
    // The last argument turns off exceptions: malformed text comes back as a discarded value.
    const nlohmann::json json = nlohmann::json::parse(jsontext.begin(), jsontext.end(), nullptr, false);
    if (json.is_discarded()) {
        engine::Log::Warning("Empty code");
        return;
    }
    MissionLevel = Read(json, "mission_level");
    BestScore = Read(json, "top_score");
    SaveMe = Read(json, "save_me");

    if (!json.is_object()) return;
    auto list = json.find("characters");
    if (list == json.end() || !list->is_array()) return;
    size_t skipped = 0;
    size_t read = 0;
    for (const nlohmann::json& entry : *list) {
        // Counting goes on past the limit so that the warning gives the full number: 70 known
        // names leave 6 skipped.
        if (read++ >= MaxCharacters) {
            ++skipped;
            continue;
        }
        const game::Character* known = nullptr;
        // The type is tested first because get_ref throws on an entry that is not a string.
        if (entry.is_string() && entry.get_ref<const std::string&>().size() <= MaxNameBytes)
            known = game::Characters::ByName(entry.get_ref<const std::string&>());
        if (!known) {
            ++skipped;
            continue;
        }
        // A repeated name is dropped without counting as skipped.
        if (std::find(Characters.begin(), Characters.end(), known->Scene) == Characters.end())
            Characters.push_back(known->Scene);
    }
    if (skipped > 0)
        engine::Log::Warning("The promo reply names " + std::to_string(skipped) +
                             " characters that are not in the catalogue or past the limit; they are skipped");
}

void CodeResult::Apply() const {
    SaveGame& save = SaveGame::Instance();
    // Strictly lower only: a player already at the granted level keeps the missions completed in
    // the current set.
    if (save.MissionLevel() < MissionLevel) {
        save.SetMissionLevel(MissionLevel);
        save.SetCompletedMissions({false, false, false});
    }
    if (save.BestScore() < BestScore) {
        save.SetBestScore(BestScore);
        if (const auto& post = ServicesHost::Instance().Games.PostScore) post(BestScore);
    }
    // Summed in 64 bits, then clamped: 2000000000 held plus 2000000000 granted ends at 2147483647,
    // and 3 held with -5 granted ends at 0.
    const long long hearts = static_cast<long long>(save.SaveMeCoins()) + SaveMe;
    save.SetSaveMeCoins(static_cast<int>(std::clamp<long long>(hearts, 0, INT_MAX)));
    for (const std::string& name : Characters)
        save.SetCharacterOwned(name, true);
    save.Save();
}

}  // namespace game
