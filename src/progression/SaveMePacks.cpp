/*
 * Loads the heart-pack catalogue on first use and answers lookups from two caches: the packs as
 * authored, and a copy sorted by size that is made from the first. Reading is tolerant: a bad pack
 * is described and skipped while the others are kept. Since the sorted list derives from the
 * catalogue, both caches are dropped together whenever the catalogue changes.
 */
#include "progression/SaveMePacks.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace game {

std::optional<SaveMePacks>& SaveMePacks::Loaded() {
    static std::optional<SaveMePacks> loaded;
    return loaded;
}

std::optional<std::vector<SaveMePack>>& SaveMePacks::Listed() {
    static std::optional<std::vector<SaveMePack>> listed;
    return listed;
}

SaveMePacks SaveMePacks::FromJson(const nlohmann::json& json, std::vector<std::string>& errors) {
    SaveMePacks packs;
    const auto list = json.is_object() ? json.find("SerializeList") : json.end();
    if (!json.is_object() || list == json.end() || !list->is_array()) {
        errors.emplace_back("'SerializeList' must be a list");
        return packs;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        const std::string where = "pack " + std::to_string(i) + ": ";
        if (!e.is_object()) {
            errors.push_back(where + "must be an object");
            continue;
        }
        const auto size = e.find("Size");
        // The order matters: presence and type are tested before the value is read, and the range
        // is tested in a wide type before the narrowing to int below.
        if (size == e.end() || !size->is_number_integer() || size->get<long long>() <= 0 ||
            size->get<long long>() > 1000000) {
            errors.push_back(where + "'Size' must be a whole number of hearts above 0");
            continue;
        }
        SaveMePack pack(size->get<int>(), 0);
        // The tier may be left out and then stays 0, but one of the wrong type drops the whole
        // pack.
        if (const auto tier = e.find("PriceTier"); tier != e.end()) {
            if (!tier->is_number_integer()) {
                errors.push_back(where + "'PriceTier' must be a whole number");
                continue;
            }
            pack.PriceTier = tier->get<int>();
        }
        packs.SerializeList.push_back(pack);
    }
    return packs;
}

const SaveMePacks& SaveMePacks::Instance() {
    auto& loaded = Loaded();
    if (!loaded) {
        // The empty catalogue is stored before the asset is read, so a failed read counts as
        // loaded too and is not tried and logged again on every call.
        loaded.emplace();
        if (auto json = engine::Resources::LoadJson(AssetName)) {
            std::vector<std::string> errors;
            *loaded = FromJson(*json, errors);
            for (const std::string& error : errors)
                engine::Log::Error(std::string("The heart-pack catalogue: ") + error);
        }
        if (loaded->SerializeList.empty()) engine::Log::Warning("The heart-pack catalogue has no packs");
    }
    return *loaded;
}

const std::vector<SaveMePack>& SaveMePacks::List() {
    auto& listed = Listed();
    if (!listed) {
        // Sorts a copy, so SerializeList keeps the authored order that BySize searches.
        listed = Instance().SerializeList;
        std::stable_sort(listed->begin(), listed->end(),
                         [](const SaveMePack& a, const SaveMePack& b) { return a.Size < b.Size; });
    }
    return *listed;
}

// The pointer leads into the cached catalogue, so it must not be kept across Reload or Install.
const SaveMePack* SaveMePacks::BySize(int size) {
    for (const SaveMePack& pack : Instance().SerializeList) {
        if (pack.Size == size) return &pack;
    }
    return nullptr;
}

void SaveMePacks::Reload() {
    Loaded().reset();
    Listed().reset();
}

void SaveMePacks::Install(SaveMePacks catalogue) {
    // Also drops the sorted list, which would otherwise still show the packs of the previous
    // catalogue.
    Reload();
    Loaded() = std::move(catalogue);
}

}  // namespace game
