#pragma once
// The catalogue of playable characters, read on first use from the data asset "Characters"
// (data/Characters.json):
//
//   {"DefaultCharacter": "digger",
//    "SerializeList": [{"Name": "digger", "Scene": "digger", "SumToUnlock": 0, "Enabled": true,
//                       "MinPreviousCharacters": 0}, ...]}
//
// Only characters with Enabled set are listed; everything below works on the listed ones. Ownership
// and rescue live in the saved game, under the character's Scene; a character's Name (its term and
// product id) must be the same text, or the catalogue is refused.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/SaveGame.h"
#include "player/Character.h"

namespace game {

class Characters {
public:
    static constexpr const char* AssetName = "Characters";
    // Used when the asset cannot be read.
    static constexpr std::string_view FallbackDefault = SaveGame::FallbackCharacter;

    // Scene of the character every player owns from the start.
    std::string Default{FallbackDefault};
    // Every character, in catalogue order.
    std::vector<Character> SerializeList;

    // The loaded catalogue (an empty one with the fallback default when the asset is unusable).
    static const Characters& Instance();
    static std::string DefaultCharacter();
    // The enabled characters, in catalogue order; computed once.
    static const std::vector<Character>& List();
    static std::vector<Character> PendingList();
    static int OwnedCount();
    static int RescuedCount();
    static int Total();
    static bool IsSpecial(std::string_view name) { return false; }
    // Drops the cached asset and list; the next use reads the asset again.
    static void Reload();
    // Puts a catalogue in place of the asset until the next Reload (tests, tools).
    static void Install(Characters catalogue);
    // The first listed character whose Scene equals name ignoring letter case; none otherwise.
    static const Character* ByName(std::string_view name);
    // A listed character the player does not own, at random; none when every one is owned.
    static std::optional<std::string> ChooseToUnlock();
    // A character to hand over at the ending: owned, not rescued and not current, else owned and not
    // current, else the default.
    static std::string ChooseNewCharacter();
    static std::vector<Character> GetUnlockedCharacters();

    // Reads a catalogue; nullopt with the reason in error when it is not one.
    static std::optional<Characters> FromJson(const nlohmann::json& json, std::string& error);

private:
    static std::optional<Characters>& Loaded();
    static std::optional<std::vector<Character>>& Listed();
};

}  // namespace game
