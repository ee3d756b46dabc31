/*
 * Keeps the object kinds in one process-wide list keyed by prefab name, and answers queries by
 * scanning it. Register maintains two rules: a name occurs once, and a letter claimed by one name
 * is not given to another. Legend turns the list into the character table for section grids, so it
 * reflects what is registered at the moment of the call.
 */
#include "world/ObjectKinds.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace game {

namespace {
// In the order of registration, which is the order of the world's template lists.
std::vector<ObjectKind>& Registry() {
    // Built on first use, so a registration made during static initialization finds it ready.
    static std::vector<ObjectKind> registry;
    return registry;
}

// The result points into the vector: adding a kind or clearing the registry can leave it dangling.
ObjectKind* Lookup(std::string_view name) {
    for (ObjectKind& kind : Registry()) {
        if (kind.Prefab->Name() == name) return &kind;
    }
    return nullptr;
}
}  // namespace

void ObjectKinds::Register(ObjectKind kind) {
    if (!kind.Prefab) return;
    for (const ObjectKind& other : Registry()) {
        // The name test lets a kind be registered again with its own letter.
        if (kind.Letter != '\0' && other.Letter == kind.Letter &&
            other.Prefab->Name() != kind.Prefab->Name()) {
            engine::Log::Error("The letter '" + std::string(1, kind.Letter) + "' of " + kind.Prefab->Name() +
                               " already stands for " + other.Prefab->Name());
            // The kind is still registered below, just without a letter.
            kind.Letter = '\0';
            break;
        }
    }
    // Overwriting in place keeps the kind's position, on which the order of With depends.
    if (ObjectKind* known = Lookup(kind.Prefab->Name())) {
        *known = std::move(kind);
    } else {
        Registry().push_back(std::move(kind));
    }
}

engine::PrefabRef ObjectKinds::Find(std::string_view name) {
    const ObjectKind* kind = Lookup(name);
    return kind ? kind->Prefab : nullptr;
}

std::optional<EnemyTag> ObjectKinds::EnemyOf(std::string_view name) {
    const ObjectKind* kind = Lookup(name);
    return kind ? kind->Enemy : std::nullopt;
}

// The pointer refers to the registered kind itself, so it must not be kept across Register or
// Clear.
const KindSetting* ObjectKinds::FindSetting(std::string_view kind, std::string_view setting) {
    const ObjectKind* known = Lookup(kind);
    if (!known) return nullptr;
    for (const KindSetting& s : known->Settings) {
        if (s.Name == setting) return &s;
    }
    return nullptr;
}

std::vector<std::string> ObjectKinds::Names() {
    std::vector<std::string> out;
    for (const ObjectKind& kind : Registry())
        out.push_back(kind.Prefab->Name());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<engine::PrefabRef> ObjectKinds::With(bool ObjectKind::*flag) {
    std::vector<engine::PrefabRef> out;
    for (const ObjectKind& kind : Registry()) {
        if (kind.*flag) out.push_back(kind.Prefab);
    }
    return out;
}

SectionLegend ObjectKinds::Legend() {
    SectionLegend legend;
    legend[EmptyLetter].Empty = true;
    for (const ObjectKind& kind : Registry()) {
        // A kind without a letter gets no legend entry.
        if (kind.Letter == '\0') continue;
        SectionLegendEntry& entry = legend[kind.Letter];
        entry.Prototype.Kind = kind.Prefab->Name();
        entry.Prototype.Prefab = kind.Prefab;
    }
    return legend;
}

void ObjectKinds::Clear() {
    Registry().clear();
}

}  // namespace game
