#pragma once
// The engine's bookkeeping of objects and components: creation, the lifecycle state machine,
// per-frame call lists in execution order, deferred destruction. Internal to the engine.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class ObjectRegistry {
public:
    ObjectRegistry();
    ~ObjectRegistry();

    Object* CreateObject(std::string name, Object* parent);
    Component* Attach(Object* owner, std::unique_ptr<Component> component);

    void SetActive(Object* object, bool value);
    void SetEnabled(Component* component, bool value);
    // Brings a component's lifecycle in line with its object's state (OnCreated, OnActivated, ...).
    void Refresh(Component* component);
    void RefreshObject(Object* object);  // every component of the object
    void UpdateHierarchyActive(Object* object);

    void BeginBatch() { ++batchDepth; }
    void EndBatch();
    bool InBatch() const { return batchDepth > 0; }

    void DestroyDeferred(Object* object);
    void DestroyDeferred(Component* component);
    void DestroyNow(Object* object);
    void DestroyNow(Component* component, bool detach = true);

    // Frame steps.
    void ProcessPendingStarts();
    enum class Tick { Physics, Frame, Late };
    void TickAll(Tick kind);
    template <typename F>
    void ForEachActive(F&& f);  // every active and enabled component, in order
    void ProcessDestroyQueue();
    void FreeGraveyard();

    size_t LiveObjectCount() const { return objects.size(); }
    // How many components the per-frame pass of that hook visits.
    size_t TickingCount(Tick kind) const { return ticking[static_cast<int>(kind)].size(); }
    size_t LiveComponentCount() const;

private:
    void MergePending();
    void List(Component* c);
    // A listed component went inactive or was destroyed: it leaves the lists at frame end.
    void Unlist(Component* c);
    void TakeOutOfLists();
    void Detach(Object* object);

    std::unordered_map<Object*, std::unique_ptr<Object>> objects;
    // Active, started components by (order, sequence); compacted at frame end. `ordered` holds all of
    // them, `ticking` per hook (Tick order) only those whose class overrides it.
    std::vector<Component*> ordered;
    std::vector<Component*> ticking[3];
    std::vector<Component*> pendingAdd;  // joins the lists before the next pass
    std::vector<Component*> leaving;     // went inactive or destroyed while listed, since the last compacting
    std::vector<Component*> pendingStart;
    std::vector<Component*> batchQueue;
    std::vector<Object*> destroyObjects;
    std::vector<Component*> destroyComponents;
    std::vector<std::unique_ptr<Object>> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;
    int batchDepth = 0;
    int nextInstanceId = 1;
    long long nextSequence = 1;
    bool needsCompact = false;
};

template <typename F>
void ObjectRegistry::ForEachActive(F&& f) {
    MergePending();
    size_t n = ordered.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = ordered[i];
        if (c && c->IsAlive() && c->IsActiveAndEnabled()) f(*c);
    }
    // Active components that have not had their first frame yet.
    std::vector<Component*> waiting = pendingStart;
    for (Component* c : waiting) {
        if (c->IsAlive() && !c->HasStarted() && c->IsActiveAndEnabled()) f(*c);
    }
}

}  // namespace engine
