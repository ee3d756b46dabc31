/*
 * Holds one queue of idle copies per key: WarmUp fills it, Alloc takes from the front and Free
 * appends at the back. The prefab for each key is remembered, so an empty queue can still serve an
 * Alloc by making one copy. Free finds the queue by the object's name, so the key has to equal the
 * prefab's name. Queues hold references that can go dead, which are dropped before counting or
 * taking.
 */
#include "game/Pool.h"

#include "engine/core/Log.h"

namespace game {

void Pool::OnCreated() {
    SceneSingleton<Pool>::OnCreated();
    if (!PooledObjects) PooledObjects = engine::Object::Create("PooledObjects", &Owner());
}

std::deque<engine::Ref<engine::Object>>& Pool::QueueFor(const std::string& key, int poolSize) {
    auto it = pool.find(key);
    if (it == pool.end()) it = pool.emplace(key, std::deque<engine::Ref<engine::Object>>{}).first;
    (void)poolSize;  // a deque grows in blocks; no capacity to reserve
    // The reference stays good when other keys are added, because an unordered_map does not move
    // its elements.
    return it->second;
}

void Pool::DropDead(std::deque<engine::Ref<engine::Object>>& queue) {
    std::erase_if(queue, [](const engine::Ref<engine::Object>& r) { return !r; });
}

void Pool::AddCopy(const std::string& key, const engine::PrefabRef& original) {
    engine::Object* copy = nullptr;
    {
        // Switched off before it ever comes to life: an idle copy of a coin under the holder would
        // otherwise lie about with its touch collider and pay whoever passes.
        engine::CreationBatch batch;
        copy = engine::Instantiate(original, PooledObjects.Get());
        if (copy) copy->SetActive(false);
    }
    if (!copy) return;
    // Free looks the queue up by this name; under another name the copy would not find its way
    // back.
    copy->SetName(original->Name());
    pool[key].push_back(copy);
}

void Pool::WarmUp(const std::string& key, const engine::PrefabRef& original, int poolSize) {
    auto& queue = QueueFor(key, poolSize);
    DropDead(queue);
    if (original) {
        originals[key] = original;
        // Only the shortfall is made: 3 idle copies and a poolSize of 5 give 2, and a queue that
        // is already full gives zero or less, so no copies.
        int count = poolSize - static_cast<int>(queue.size());
        for (int i = 0; i < count; ++i)
            AddCopy(key, original);
    }
}

engine::Routine Pool::WarmUpRoutine(std::string key, engine::PrefabRef original, int poolSize) {
    DropDead(QueueFor(key, poolSize));
    if (!original) co_return;
    // Known from the start, so an Alloc while this runs can make its own copy.
    originals[key] = original;
    // Counted once, before the first wait; copies taken or given back while the routine runs do
    // not change how many it makes.
    int count = poolSize - static_cast<int>(pool[key].size());
    for (int i = 0; i < count; ++i) {
        AddCopy(key, original);
        co_await engine::NextFrame{};
    }
}

bool Pool::ContainsKey(const std::string& key) const {
    auto it = originals.find(key);
    return it != originals.end() && it->second;
}

bool Pool::ContainsObjects(const std::string& key) const {
    auto it = pool.find(key);
    if (it == pool.end()) return false;
    for (const auto& r : it->second) {
        if (r) return true;
    }
    return false;
}

engine::Object* Pool::Alloc(const std::string& key) {
    auto it = pool.find(key);
    if (it == pool.end()) {
        engine::Log::Error("Need to call Warmup before Alloc for key: " + key);
        return nullptr;
    }
    auto& queue = it->second;
    DropDead(queue);
    if (queue.empty()) {
        auto original = originals.find(key);
        if (original == originals.end() || !original->second) {
            engine::Log::Error("Need to call Warmup before Alloc for key: " + key);
            return nullptr;
        }
        // The queue is empty here, so a size of 1 makes exactly one copy, pushed into the same
        // queue that the reference above names.
        WarmUp(key, original->second, 1);
        if (queue.empty()) return nullptr;
    }
    counter[key] += 1;
    engine::Object* copy = queue.front().Get();
    queue.pop_front();
    return copy;
}

void Pool::Free(engine::Object* copy) {
    if (!copy || copy->IsDestroyed()) return;
    // The parent marks a copy as idle. A taken copy must be moved to another parent before it can
    // be given back, while a second Free of the same copy stops here and cannot queue it twice.
    if (copy->Parent() == PooledObjects.Get()) return;  // already idle
    const std::string& name = copy->Name();
    auto it = pool.find(name);
    // An object whose name has no queue is left as it is, still active and under its own parent.
    if (it == pool.end()) return;
    if (auto c = counter.find(name); c != counter.end()) c->second -= 1;
    it->second.push_back(copy);
    copy->SetActive(false);
    copy->SetParent(PooledObjects.Get());
}

int Pool::IdleCount(const std::string& key) const {
    auto it = pool.find(key);
    if (it == pool.end()) return 0;
    int n = 0;
    for (const auto& r : it->second)
        n += static_cast<bool>(r);
    return n;
}

int Pool::HandedOut(const std::string& key) const {
    auto it = counter.find(key);
    return it == counter.end() ? 0 : it->second;
}

}  // namespace game
