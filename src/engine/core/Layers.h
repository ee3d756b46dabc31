#pragma once
// The engine's layer and tag tables, looked up by name. Layers are numbered 0..31 so that a set of
// layers fits one 32-bit mask; the built-in entries are present from the start, the game adds its own.
// Both tables are meant for the main thread.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int Count = 32;

    // The layer number of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // The name of a layer number; empty for an unnamed or out-of-range number.
    static std::string LayerToName(int layer);

    // Names layer `number` (0..31). An empty name clears it. Refused (logged, false) when the number
    // is out of range or the name already belongs to another layer. Naming a layer as it is is a no-op.
    static bool Define(int number, std::string name);

    // Mask with the bit of every named layer set; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <typename... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
};

class Tags {
public:
    static bool IsDefined(std::string_view name);
    // Adds a tag; an empty name is refused (logged, false); a known tag is a no-op (true).
    static bool Define(std::string name);
};

}  // namespace engine
