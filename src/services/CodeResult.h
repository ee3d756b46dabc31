#pragma once
// What a redeemed promo code grants, read from the redeem endpoint's reply: one JSON object with
// the integers "mission_level", "top_score" and "save_me" and the string array "characters".
//
// The reply is outside input and is read strictly: a number counts only when it is an integer that
// fits 32 bits (anything else reads 0); at most MaxCharacters names are read, each at most
// MaxNameBytes long and naming a character of the catalogue (stored under the catalogue's own
// name); others are skipped with a warning. Applying never takes the hearts below 0.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class CodeResult {
public:
    static constexpr size_t MaxCharacters = 64;
    static constexpr size_t MaxNameBytes = 64;

    int MissionLevel = 0;
    int BestScore = 0;
    int SaveMe = 0;
    std::vector<std::string> Characters;

    // A text that holds no JSON value logs "Empty code" and grants nothing.
    explicit CodeResult(std::string_view jsontext);

    // Raises the mission level (the current set starts over) and the best score (posted to the
    // leaderboard), adds the hearts, gives the characters, then saves: all in this one step.
    void Apply() const;

    // The integer under the key of a JSON object when it fits 32 bits, else 0.
    static int Int(const nlohmann::json& values, const std::string& key);
};

}  // namespace game
