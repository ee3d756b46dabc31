#pragma once
// The object kinds that section files may name ("Cube", "SideWall", ...): code-built prefabs that the
// content registers under their own names, with what the world asks of each. The block kinds come
// from the content's one table of them (content/BlockKinds); creatures and test kinds register a
// prefab alone.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Prefab.h"
#include "world/SectionLegend.h"

namespace game {

struct ObjectKind {
    engine::PrefabRef Prefab;
    // The character that stands for the kind in every section grid; '\0' for none ('.' is the empty
    // cell).
    char Letter = '\0';
    // A block: one of the world's templates, looked up by name (the row fill, coins, the daily gift,
    // the revival's floor) and pooled.
    bool Block = false;
    // The wall the world puts beside a section's rows.
    bool SideWall = false;
    // Ground that the character may be revived on.
    bool Floor = false;
};

class ObjectKinds {
public:
    // The character of the empty cell in every section grid.
    static constexpr char EmptyLetter = '.';

    // Registers a kind under the prefab's name, or replaces the kind of that name in its place.
    static void Register(ObjectKind kind);
    static void Register(engine::PrefabRef prefab) { Register(ObjectKind{std::move(prefab)}); }
    static engine::PrefabRef Find(std::string_view name);
    static bool Contains(std::string_view name) { return static_cast<bool>(Find(name)); }
    // Every registered name, sorted.
    static std::vector<std::string> Names();
    // The prefabs of the kinds with the flag (&ObjectKind::Block, ...), in the order of registration.
    static std::vector<engine::PrefabRef> With(bool ObjectKind::*flag);
    // The legend every section grid shares: the empty cell and each kind's letter.
    static SectionLegend Legend();
    static void Clear();
};

}  // namespace game
