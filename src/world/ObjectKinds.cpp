#include "world/ObjectKinds.h"

#include <map>

namespace game {

namespace {
std::map<std::string, engine::PrefabRef, std::less<>>& Registry() {
    static std::map<std::string, engine::PrefabRef, std::less<>> registry;
    return registry;
}
}  // namespace

void ObjectKinds::Register(engine::PrefabRef prefab) {
    if (!prefab) return;
    Registry()[prefab->Name()] = std::move(prefab);
}

engine::PrefabRef ObjectKinds::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

std::vector<std::string> ObjectKinds::Names() {
    std::vector<std::string> out;
    for (const auto& [name, prefab] : Registry())
        out.push_back(name);
    return out;
}

void ObjectKinds::Clear() {
    Registry().clear();
}

}  // namespace game
