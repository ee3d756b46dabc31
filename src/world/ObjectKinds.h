#pragma once
// The object kinds that section files may name ("Cube", "SideWall", ...): code-built prefabs that the
// content registers under their own names.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Prefab.h"

namespace game {

class ObjectKinds {
public:
    // Registers (or replaces) a kind under the prefab's name.
    static void Register(engine::PrefabRef prefab);
    static engine::PrefabRef Find(std::string_view name);
    static bool Contains(std::string_view name) { return static_cast<bool>(Find(name)); }
    // Every registered name, sorted.
    static std::vector<std::string> Names();
    static void Clear();
};

}  // namespace game
