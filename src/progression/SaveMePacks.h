#pragma once
// The catalogue of heart packs, read on first use from the data asset "SaveMePacks"
// (data/SaveMePacks.json):
//
//   {"SerializeList": [{"Size": 5, "PriceTier": 1}, {"Size": 15, "PriceTier": 3}, ...]}
//
// A pack whose size is not a positive whole number is left out with an error; an unreadable asset
// leaves the catalogue empty, and then only the hearts on hand can pay for a continue.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "progression/SaveMePack.h"

namespace game {

class SaveMePacks {
public:
    static constexpr const char* AssetName = "SaveMePacks";

    // The packs as authored.
    std::vector<SaveMePack> SerializeList;

    // The loaded catalogue.
    static const SaveMePacks& Instance();
    // The packs by size, smallest first (equal sizes in authored order); computed once.
    static const std::vector<SaveMePack>& List();
    // The first pack of that size, or none.
    static const SaveMePack* BySize(int size);
    // Drops both caches; the next use reads the asset again.
    static void Reload();
    // Puts a catalogue in place of the asset until the next Reload (tests, tools).
    static void Install(SaveMePacks catalogue);

    // Reads a catalogue; bad packs are left out and described in errors.
    static SaveMePacks FromJson(const nlohmann::json& json, std::vector<std::string>& errors);

private:
    static std::optional<SaveMePacks>& Loaded();
    static std::optional<std::vector<SaveMePack>>& Listed();
};

}  // namespace game
