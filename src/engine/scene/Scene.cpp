/*
 * Keeps the scene records and fills scenes by running builders registered by name. LoadAsync and
 * UnloadAsync only queue a request; ProcessPending later carries it out through LoadNow or
 * UnloadNow. Records are added to the list and never removed, so the loaded flag, not the presence
 * of a record, tells whether a scene is in use. While a builder runs, building directs new objects
 * to its scene; otherwise they go to the active one. The persistent scene sits in the same list
 * but is left out of lookups and never becomes active.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/FrameContext.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/Prefab.h"

namespace engine {

std::vector<Object*> Scene::GetRootObjects() const {
    std::vector<Object*> out;
    out.reserve(roots.size());
    for (Object* o : roots) {
        if (!o->IsDestroyed()) out.push_back(o);
    }
    return out;
}

int Scene::RootCount() const {
    return static_cast<int>(GetRootObjects().size());
}

SceneManager::SceneManager() {
    persistent = NewScene("DontDestroyOnLoad");
    persistent->loaded = true;
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Instance() {
    return FrameContext::Current().Scenes();
}

Scene* SceneManager::NewScene(const std::string& name) {
    auto s = std::make_unique<Scene>();
    s->name = name;
    s->handle = nextHandle++;
    Scene* raw = s.get();
    scenes.push_back(std::move(s));
    return raw;
}

void SceneManager::Register(std::string name, Builder builder) {
    for (auto& [n, b] : builders) {
        if (n == name) {
            b = std::move(builder);
            return;
        }
    }
    builders.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::IsRegistered(const std::string& name) const {
    return std::any_of(builders.begin(), builders.end(), [&](const auto& p) { return p.first == name; });
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<SceneLoadOperation>();
    pending.push_back(Pending{false, name, mode, nullptr, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadAsync(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    pending.push_back(Pending{true, {}, LoadSceneMode::Additive, scene, op});
    return op;
}

Scene* SceneManager::LoadNow(const std::string& name, LoadSceneMode mode) {
    const Builder* builder = nullptr;
    for (auto& [n, b] : builders) {
        if (n == name) builder = &b;
    }
    // The name is checked before a Single load unloads anything, so an unknown name leaves the
    // current scenes as they were.
    if (!builder) {
        Log::Error("Scene '" + name + "' couldn't be loaded because no scene of that name is registered.");
        return NewScene(name);  // a record that is not valid
    }
    if (mode == LoadSceneMode::Single) {
        for (Scene* s : LoadedScenes())
            UnloadNow(s);
    }
    Builder copy = *builder;  // the builder may register scenes
    Scene* scene = NewScene(name);
    scene->loaded = true;
    // An additive load becomes active only when no loaded scene is active. This is settled before
    // Build, so the builder already sees the result.
    if (!active || mode == LoadSceneMode::Single || !active->loaded) active = scene;
    Build(scene, copy);
    sceneLoaded.Invoke(scene);
    return scene;
}

void SceneManager::Build(Scene* scene, const Builder& builder) {
    // A builder may itself call LoadNow; keeping the outer value sends creation back to the outer
    // scene once the inner one is built.
    Scene* previous = building;
    building = scene;
    {
        CreationBatch batch;
        builder(*scene);
        building = previous;
    }
}

void SceneManager::UnloadNow(Scene* scene) {
    if (!scene || !scene->loaded || scene == persistent) return;
    // Cleared before the objects go, so a nested unload of this scene returns at once and
    // CreationTarget no longer picks it as the active scene.
    scene->loaded = false;
    auto& registry = FrameContext::Current().Objects();
    std::vector<Object*> roots = scene->roots;
    for (Object* o : roots)
        registry.DestroyNow(o);
    scene->roots.clear();
    if (active == scene) {
        active = nullptr;
        // There is no break, so the last loaded scene wins: with A, B and C loaded and C active,
        // unloading C makes B active. With none left, active stays null.
        for (auto& s : scenes) {
            if (s->loaded && s.get() != persistent) active = s.get();
        }
    }
    sceneUnloaded.Invoke(scene);
}

void SceneManager::ProcessPending() {
    if (pending.empty()) return;
    std::vector<Pending> batch;
    // Swapping first lets builders and listeners queue more requests without disturbing the loop;
    // those wait for the next call.
    batch.swap(pending);
    for (auto& p : batch) {
        if (p.unload) {
            UnloadNow(p.scene);
        } else {
            // The cast holds because only LoadAsync queues entries with unload false, and it
            // always stores a SceneLoadOperation. The scene is set before Complete, so whoever
            // waits can read it.
            static_cast<SceneLoadOperation*>(p.op.get())->scene = LoadNow(p.name, p.mode);
        }
        p.op->Complete();
    }
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    Scene* found = nullptr;
    for (const auto& s : scenes) {
        if (s->loaded && s.get() != persistent && s->name == name) found = s.get();
    }
    return found;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes) {
        if (s->loaded && s.get() != persistent) out.push_back(s.get());
    }
    return out;
}

int SceneManager::LoadedCount() const {
    return static_cast<int>(LoadedScenes().size());
}

void SceneManager::SetActiveScene(Scene* scene) {
    if (scene && scene->loaded && scene != persistent) active = scene;
}

Scene* SceneManager::CreationTarget() {
    if (building) return building;
    if (active && active->loaded) return active;
    // With no usable scene, an empty loaded one is made; sceneLoaded is not raised for it.
    active = NewScene("Untitled");
    active->loaded = true;
    return active;
}

void SceneManager::DontDestroyOnLoad(Object* object) {
    if (!object || object->IsDestroyed()) return;
    if (object->Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + object->Name(), object);
        return;
    }
    Scene* from = object->GetScene();
    // Without this return a second call would list the object twice.
    if (from == persistent) return;
    if (from) {
        auto& roots = from->roots;
        roots.erase(std::remove(roots.begin(), roots.end(), object), roots.end());
    }
    persistent->roots.push_back(object);
    // Each descendant holds its own scene pointer, so the whole tree is walked, while only the
    // root moves between the roots lists.
    std::vector<Object*> stack{object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->scene = persistent;
        for (Object* k : o->children)
            stack.push_back(k);
    }
}

void SceneManager::DestroyAll() {
    // Queued operations are dropped without Complete. The persistent objects are destroyed last,
    // after the other scenes.
    pending.clear();
    for (Scene* s : LoadedScenes())
        UnloadNow(s);
    auto& registry = FrameContext::Current().Objects();
    std::vector<Object*> roots = persistent->roots;
    for (Object* o : roots)
        registry.DestroyNow(o);
    persistent->roots.clear();
    active = nullptr;
}

}  // namespace engine
