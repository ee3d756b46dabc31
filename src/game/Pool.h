#pragma once
// The scene's store of ready-made copies, keyed by object name. Sections, background pieces and coins
// are taken from it and given back instead of being created and destroyed. Idle copies are switched
// off; whoever takes one places it and switches it on.

#include <deque>
#include <string>
#include <unordered_map>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "game/SceneSingleton.h"

namespace game {

class Pool : public SceneSingleton<Pool> {
public:
    // Parent of every idle copy (set on the scene).
    engine::Ref<engine::Object> PooledObjects;

    void OnCreated() override;

    // Makes copies until the key holds poolSize idle ones, all within the call.
    void WarmUp(const std::string& key, const engine::PrefabRef& original, int poolSize);
    // The same, one copy per frame.
    engine::Routine WarmUpRoutine(std::string key, engine::PrefabRef original, int poolSize);
    bool ContainsKey(const std::string& key) const;
    bool ContainsObjects(const std::string& key) const;
    // The copy at the head of the key's queue, still switched off under PooledObjects; none for a key
    // never warmed up.
    engine::Object* Alloc(const std::string& key);
    // Switches the copy off and puts it back at the end of its queue.
    void Free(engine::Object* copy);

    int IdleCount(const std::string& key) const;
    int HandedOut(const std::string& key) const;

private:
    std::deque<engine::Ref<engine::Object>>& QueueFor(const std::string& key, int poolSize);
    void AddCopy(const std::string& key, const engine::PrefabRef& original);
    void DropDead(std::deque<engine::Ref<engine::Object>>& queue);

    std::unordered_map<std::string, engine::PrefabRef> originals;
    std::unordered_map<std::string, std::deque<engine::Ref<engine::Object>>> pool;
    std::unordered_map<std::string, int> counter;
};

}  // namespace game
