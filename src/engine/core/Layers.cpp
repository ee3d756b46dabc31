/*
 * Keeps the layer and tag names in two tables that last for the whole run. Layers sit in a fixed
 * array where the index is the layer number and an empty string marks an unnamed slot; tags are a
 * growing list without duplicates. Lookups are linear and match case exactly.
 */
#include "engine/core/Layers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::array<std::string, Layers::Count> DefaultLayers() {
    std::array<std::string, Layers::Count> table{};
    table[0] = "Default";
    table[1] = "TransparentFX";
    table[2] = "Ignore Raycast";
    table[4] = "Water";
    table[5] = "UI";
    return table;
}

// Built on the first call, so code that runs during static initialization already finds the
// defaults.
std::array<std::string, Layers::Count>& LayerTable() {
    static std::array<std::string, Layers::Count> table = DefaultLayers();
    return table;
}

std::vector<std::string> DefaultTags() {
    return {"Untagged", "Player", "MainCamera", "Respawn", "Finish", "EditorOnly", "GameController"};
}

std::vector<std::string>& TagTable() {
    static std::vector<std::string> tags = DefaultTags();
    return tags;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold an empty string, so an empty name would otherwise match layer 3.
    if (name.empty()) return -1;
    const auto& table = LayerTable();
    for (int i = 0; i < Count; ++i) {
        if (table[i] == name) return i;
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return {};
    return LayerTable()[layer];
}

bool Layers::Define(int number, std::string name) {
    if (number < 0 || number >= Count) {
        Log::Error("Layer number " + std::to_string(number) + " is out of range 0.." +
                   std::to_string(Count - 1) + " (\"" + name + "\")");
        return false;
    }
    auto& table = LayerTable();
    // Must come before the lookup, which would find this very layer and refuse it.
    if (table[number] == name) return true;
    // An empty name gives -1 here, so clearing a layer passes.
    int existing = NameToLayer(name);
    if (existing >= 0) {
        Log::Error("Layer \"" + name + "\" is already layer " + std::to_string(existing) +
                   ", not redefined as layer " + std::to_string(number));
        return false;
    }
    if (!table[number].empty() && !name.empty()) {
        Log::Warning("Layer " + std::to_string(number) + " renamed from \"" + table[number] + "\" to \"" +
                     name + "\"");
    }
    table[number] = std::move(name);
    return true;
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto name : names) {
        int layer = NameToLayer(name);
        // Default and Water give 1 | 16 = 17. Layer 31 sets the top bit, and the cast then makes
        // the mask negative.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

bool Tags::IsDefined(std::string_view name) {
    const auto& tags = TagTable();
    return std::find(tags.begin(), tags.end(), name) != tags.end();
}

bool Tags::Define(std::string name) {
    if (name.empty()) {
        Log::Error("A tag needs a name");
        return false;
    }
    if (!IsDefined(name)) TagTable().push_back(std::move(name));
    return true;
}

}  // namespace engine
