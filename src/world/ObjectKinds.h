#pragma once
// The object kinds that section files may name ("Cube", "SideWall", ...): code-built prefabs that the
// content registers under their own names, with what the world asks of each. The block kinds come
// from the content's one table of them (content/BlockKinds); creatures and test kinds register a
// prefab alone.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Prefab.h"
#include "world/EnemyTag.h"
#include "world/SectionLegend.h"

namespace engine {
class Object;
}

namespace game {

// A number that a section file may set on an object of the kind (as "Period": 2.5). Check says what
// is wrong with a value (empty when it is fine); Apply sets it on a built object.
struct KindSetting {
    std::string Name;
    std::function<std::string(float value)> Check;
    std::function<void(engine::Object& object, float value)> Apply;
};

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
    std::vector<KindSetting> Settings;
    // An enemy of that kind: a section that holds one must carry the kind's tag.
    std::optional<game::EnemyTag> Enemy{};
};

class ObjectKinds {
public:
    // The character of the empty cell in every section grid.
    static constexpr char EmptyLetter = '.';

    // Registers a kind under the prefab's name, or replaces the kind of that name in its place. A letter
    // that another kind already stands for is refused (logged), so that no grid letter means two kinds.
    static void Register(ObjectKind kind);
    static void Register(engine::PrefabRef prefab) {
        ObjectKind kind;
        kind.Prefab = std::move(prefab);
        Register(std::move(kind));
    }
    static engine::PrefabRef Find(std::string_view name);
    // The setting of that name of a kind; none when the kind has no such setting.
    static const KindSetting* FindSetting(std::string_view kind, std::string_view setting);
    static bool Contains(std::string_view name) { return static_cast<bool>(Find(name)); }
    // The enemy kind of the kind of that name; none for a kind that is no enemy or not registered.
    static std::optional<EnemyTag> EnemyOf(std::string_view name);
    // Every registered name, sorted.
    static std::vector<std::string> Names();
    // The prefabs of the kinds with the flag (&ObjectKind::Block, ...), in the order of registration.
    static std::vector<engine::PrefabRef> With(bool ObjectKind::*flag);
    // The legend every section grid shares: the empty cell and each kind's letter.
    static SectionLegend Legend();
    static void Clear();
};

}  // namespace game
