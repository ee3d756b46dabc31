#pragma once
// Scenes are built by code: a builder registered by name creates the scene's objects. Loads complete
// at the start of the next frame. Scene records are kept for the process, so a Scene* never dangles;
// an unloaded or unknown scene simply reads as not valid.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"

namespace engine {

class Object;

class Scene {
public:
    const std::string& Name() const { return name; }
    int Handle() const { return handle; }
    // Loaded and not yet unloaded.
    bool IsValid() const { return loaded; }
    bool IsLoaded() const { return loaded; }
    // Root objects in order (destroyed ones left out).
    std::vector<Object*> GetRootObjects() const;
    int RootCount() const;

private:
    friend class SceneManager;
    friend class Object;
    friend class ObjectRegistry;
    std::string name;
    int handle = 0;
    bool loaded = false;
    std::vector<Object*> roots;
};

enum class LoadSceneMode { Single, Additive };

class SceneLoadOperation : public AsyncOperation {
public:
    Scene* scene = nullptr;  // the scene being loaded; not valid if the name is unknown
};

class SceneManager {
public:
    using Builder = std::function<void(Scene& scene)>;

    SceneManager();
    ~SceneManager();

    static SceneManager& Instance();  // of the current engine

    void Register(std::string name, Builder builder);
    bool IsRegistered(const std::string& name) const;

    // Starts a load that happens at the start of the next frame. An unknown name logs an error; the
    // operation still completes then, with a scene that is not valid.
    std::shared_ptr<SceneLoadOperation> LoadAsync(const std::string& name,
                                                  LoadSceneMode mode = LoadSceneMode::Additive);
    std::shared_ptr<SceneLoadOperation> LoadAdditive(const std::string& name) {
        return LoadAsync(name, LoadSceneMode::Additive);
    }
    // Unloads at the start of the next frame (its objects are destroyed).
    std::shared_ptr<AsyncOperation> UnloadAsync(Scene* scene);
    // Loads now, inside the call (used at start-up and by tests).
    Scene* LoadNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    // The loaded scene of that name (the last loaded when several), or nullptr.
    Scene* GetSceneByName(const std::string& name) const;
    std::vector<Scene*> LoadedScenes() const;
    int LoadedCount() const;
    Scene* ActiveScene() const { return active; }
    void SetActiveScene(Scene* scene);
    // Root objects marked to survive scene loads live here.
    Scene* PersistentScene() const { return persistent; }
    void DontDestroyOnLoad(Object* object);

    // Raised after a scene has been built.
    Event<Scene*>& SceneLoaded() { return sceneLoaded; }
    Event<Scene*>& SceneUnloaded() { return sceneUnloaded; }

    // Frame step 2: carries out the pending loads and unloads.
    void ProcessPending();
    // Scene that objects created now belong to (the one being built, else the active one).
    Scene* CreationTarget();
    void DestroyAll();

private:
    struct Pending {
        bool unload = false;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Additive;
        Scene* scene = nullptr;
        std::shared_ptr<AsyncOperation> op;
    };
    Scene* NewScene(const std::string& name);
    void Build(Scene* scene, const Builder& builder);
    void UnloadNow(Scene* scene);

    std::vector<std::unique_ptr<Scene>> scenes;  // every scene record ever made, in load order
    std::vector<std::pair<std::string, Builder>> builders;
    std::vector<Pending> pending;
    Scene* active = nullptr;
    Scene* persistent = nullptr;
    Scene* building = nullptr;
    int nextHandle = 1;
    Event<Scene*> sceneLoaded;
    Event<Scene*> sceneUnloaded;
};

}  // namespace engine
