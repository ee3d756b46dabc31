/*
 * Drives objects and components from creation to freeing. Attach hands a component to Refresh,
 * which creates and activates it or, inside a batch, queues it for EndBatch; ProcessPendingStarts
 * then starts it and puts it in pendingAdd, and MergePending moves it into the sorted lists that
 * TickAll walks. Destruction marks its target at once but parks the memory in deadObjects and
 * deadComponents until FreeGraveyard, so raw pointers held by a running pass stay readable.
 * FreeGraveyard must therefore not run from inside a callback or a pass.
 */
#include "engine/scene/ObjectRegistry.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/FrameContext.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

ObjectRegistry::ObjectRegistry() = default;

ObjectRegistry::~ObjectRegistry() {
    // Objects still here were never destroyed through the scene (the engine tears scenes down first);
    // free them without callbacks.
    deadComponents.clear();
    deadObjects.clear();
    objects.clear();
}

Object* ObjectRegistry::CreateObject(std::string name, Object* parent) {
    auto owned = std::unique_ptr<Object>(new Object());
    Object* o = owned.get();
    o->instanceId = nextInstanceId++;
    o->name = std::move(name);
    objects.emplace(o, std::move(owned));
    // A parent that is already destroyed is ignored: the object becomes a root of the creation
    // target instead of joining a tree that is going away.
    if (parent && !parent->destroyed) {
        o->parent = parent;
        o->scene = parent->scene;
        parent->children.push_back(o);
    } else {
        Scene* scene = FrameContext::Current().Scenes().CreationTarget();
        o->scene = scene;
        if (scene) scene->roots.push_back(o);
    }
    o->activeInHierarchy = o->activeSelf && (!o->parent || o->parent->activeInHierarchy);
    return o;
}

Component* ObjectRegistry::Attach(Object* owner, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner = owner;
    // The pair (order, sequence) is the sort key of the lists. Sequence is unique, so no two
    // components compare equal and a binary search finds exactly one.
    c->sequence = nextSequence++;
    c->order = c->ExecutionOrder();
    owner->components.push_back(std::move(component));
    // On a destroyed owner the component goes straight to the graveyard without OnCreated or
    // OnDestroyed. The returned pointer stays readable until FreeGraveyard.
    if (owner->destroyed) {
        DestroyNow(c);
        return c;
    }
    Refresh(c);
    return c;
}

void ObjectRegistry::Refresh(Component* c) {
    if (c->destroyed) return;
    Object* o = c->owner;
    // An inactive object's components are switched off even inside a batch; only the way up is
    // queued. One that was never active has not had OnCreated yet and gets it on first activation.
    if (!o->activeInHierarchy) {
        if (c->activeState) {
            c->activeState = false;
            if (c->listed) Unlist(c);
            c->OnDeactivated();
        }
        FrameContext::Current().Routines().StopAllOf(c);
        return;
    }
    if (batchDepth > 0) {
        if (!c->batchQueued) {
            c->batchQueued = true;
            batchQueue.push_back(c);
        }
        return;
    }
    // OnCreated runs once, even for a disabled component, as long as its object is active. The
    // flag is set first so that a nested Refresh from the callback does not run it again.
    if (!c->created) {
        c->created = true;
        c->OnCreated();
        if (c->destroyed) return;
    }
    // Worked out after OnCreated, because that callback may have disabled the component or
    // switched its object off.
    bool want = c->enabled && o->activeInHierarchy && !o->destroyed;
    if (want && !c->activeState) {
        c->activeState = true;
        c->OnActivated();
        // OnActivated may have switched the component off again, so its state is tested anew. A
        // first activation waits for OnStarted before it is listed; a later one is listed right
        // away.
        if (!c->started && !c->startQueued && c->activeState && !c->destroyed) {
            c->startQueued = true;
            pendingStart.push_back(c);
        }
        if (c->started && c->activeState) List(c);
    } else if (!want && c->activeState) {
        c->activeState = false;
        if (c->listed) Unlist(c);
        c->OnDeactivated();
    }
}

void ObjectRegistry::RefreshObject(Object* o) {
    // Snapshot: callbacks may add components.
    std::vector<Component*> list;
    list.reserve(o->components.size());
    for (auto& c : o->components)
        list.push_back(c.get());
    for (Component* c : list) {
        if (!c->destroyed) Refresh(c);
    }
}

void ObjectRegistry::UpdateHierarchyActive(Object* o) {
    std::vector<Object*> changed;
    // The affected objects are gathered before the first callback runs, so callbacks may rearrange
    // the tree. Those destroyed by an earlier callback are skipped.
    o->CollectActivationChanges(changed);
    for (Object* x : changed) {
        if (!x->destroyed) RefreshObject(x);
    }
}

void ObjectRegistry::SetActive(Object* o, bool value) {
    if (o->destroyed || o->activeSelf == value) return;
    o->activeSelf = value;
    UpdateHierarchyActive(o);
}

void ObjectRegistry::SetEnabled(Component* c, bool value) {
    if (c->destroyed || c->enabled == value) return;
    c->enabled = value;
    Refresh(c);
}

void ObjectRegistry::EndBatch() {
    if (--batchDepth > 0) return;
    // The depth is 0 by now, so Refresh runs the callbacks instead of queueing again. Whatever
    // they queue through a batch of their own goes to the fresh batchQueue, and the loop repeats
    // until that is empty.
    while (!batchQueue.empty()) {
        std::vector<Component*> queue;
        queue.swap(batchQueue);
        for (Component* c : queue)
            c->batchQueued = false;
        for (Component* c : queue) {
            if (!c->destroyed) Refresh(c);
        }
    }
}

void ObjectRegistry::DestroyDeferred(Object* o) {
    if (!o || o->destroyed || o->destroyQueued) return;
    // Only a mark and a queue entry: the object stays alive and active until ProcessDestroyQueue,
    // and a second request finds the mark and does nothing.
    o->destroyQueued = true;
    destroyObjects.push_back(o);
}

void ObjectRegistry::DestroyDeferred(Component* c) {
    if (!c || c->destroyed || c->destroyQueued) return;
    c->destroyQueued = true;
    destroyComponents.push_back(c);
}

void ObjectRegistry::Detach(Object* o) {
    if (o->parent) {
        auto& siblings = o->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
        o->parent = nullptr;
        // The kept world values were worked out through the old parent, so they have to be marked
        // out of date once it is gone.
        o->TransformChanged();
    } else if (o->scene) {
        auto& roots = o->scene->roots;
        roots.erase(std::remove(roots.begin(), roots.end(), o), roots.end());
    }
}

void ObjectRegistry::DestroyNow(Object* o) {
    if (!o || o->destroyed) return;
    // Children first.
    std::vector<Object*> kids = o->children;
    for (Object* child : kids)
        DestroyNow(child);
    // Set before the component callbacks, so a component added by one of them is destroyed at once
    // in Attach.
    o->destroyed = true;
    std::vector<Component*> list;
    for (auto& c : o->components)
        list.push_back(c.get());
    for (Component* c : list)
        DestroyNow(c, false);
    o->activeInHierarchy = false;
    Detach(o);
    o->MarkDead();
    auto it = objects.find(o);
    if (it != objects.end()) {
        // Ownership moves to the graveyard before the map entry is erased; erasing first would
        // free the object while callers still hold it.
        deadObjects.push_back(std::move(it->second));
        objects.erase(it);
    }
}

void ObjectRegistry::DestroyNow(Component* c, bool detach) {
    if (!c || c->destroyed) return;
    // Set before any callback, so a callback that destroys the same component again returns at the
    // check above.
    c->destroyed = true;
    needsCompact = true;
    // Added directly rather than through Unlist because needsCompact is already set. A component
    // may be in leaving twice; the second search in TakeOutOfLists finds nothing.
    if (c->listed) leaving.push_back(c);
    if (c->activeState) {
        c->activeState = false;
        c->OnDeactivated();
    }
    auto& routines = FrameContext::Current().Routines();
    routines.StopAllOf(c);
    routines.CancelInvokes(c, {}, true);
    // OnDestroyed pairs with OnCreated: a component whose object was never active gets neither.
    if (c->created) c->OnDestroyed();
    c->MarkDead();
    if (detach) {
        auto& list = c->owner->components;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == c) {
                deadComponents.push_back(std::move(*it));
                list.erase(it);
                break;
            }
        }
    }
}

void ObjectRegistry::List(Component* c) {
    // Unlist leaves the listed flag set until frame end, so a component switched off and on within
    // one frame keeps its place and is not entered twice.
    if (c->listed || c->destroyed) return;
    c->listed = true;
    pendingAdd.push_back(c);
}

namespace {
constexpr unsigned char HookOf(ObjectRegistry::Tick kind) {
    switch (kind) {
        case ObjectRegistry::Tick::Physics:
            return PhysicsTickHook;
        case ObjectRegistry::Tick::Frame:
            return FrameTickHook;
        case ObjectRegistry::Tick::Late:
            return LateTickHook;
    }
    return AllTickHooks;
}

bool RunsBefore(const Component* a, const Component* b) {
    if (a->ExecutionOrderCached() != b->ExecutionOrderCached())
        return a->ExecutionOrderCached() < b->ExecutionOrderCached();
    return a->CreationSequence() < b->CreationSequence();
}

// The few that join or leave in a usual frame are put in or taken out one by one; when many do (a
// section switched on or off) the lists are rebuilt in one pass.
constexpr size_t OneByOne = 16;

// Merges the sorted fresh components that have the hook into the sorted list; every one of them
// without a hook (0).
void MergeInto(std::vector<Component*>& list, const std::vector<Component*>& fresh, unsigned char hook) {
    if (fresh.size() <= OneByOne) {
        for (Component* c : fresh) {
            if (hook != 0 && !(c->TickHooks() & hook)) continue;
            // With keys (0,1), (0,5), (10,2) in the list, a fresh (0,7) lands before (10,2).
            list.insert(std::upper_bound(list.begin(), list.end(), c, RunsBefore), c);
        }
        return;
    }
    std::vector<Component*> merged;
    merged.reserve(list.size() + fresh.size());
    auto in = list.begin();
    for (Component* c : fresh) {
        if (hook != 0 && !(c->TickHooks() & hook)) continue;
        // Both sides are sorted, so one walk suffices. With 17 fresh components this replaces 17
        // inserts that would each shift the tail of the list.
        while (in != list.end() && !RunsBefore(c, *in))
            merged.push_back(*in++);
        merged.push_back(c);
    }
    merged.insert(merged.end(), in, list.end());
    list.swap(merged);
}
}  // namespace

void ObjectRegistry::MergePending() {
    if (pendingAdd.empty()) return;
    std::vector<Component*> fresh;
    fresh.swap(pendingAdd);
    std::erase_if(fresh, [](Component* c) { return c->destroyed; });
    std::stable_sort(fresh.begin(), fresh.end(), RunsBefore);
    // All of them: the application's events and the other passes over every component reach those
    // that override no per-frame hook too.
    MergeInto(ordered, fresh, 0);
    for (Tick kind : {Tick::Physics, Tick::Frame, Tick::Late})
        MergeInto(ticking[static_cast<int>(kind)], fresh, HookOf(kind));
}

void ObjectRegistry::ProcessPendingStarts() {
    // OnStarted may activate further components; they land in the emptied pendingStart and are
    // started in this same call, in a later round.
    while (!pendingStart.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStart);
        std::stable_sort(batch.begin(), batch.end(), RunsBefore);
        // Cleared for the whole batch first: a component skipped below because it went inactive
        // can then be queued again by its next activation.
        for (Component* c : batch)
            c->startQueued = false;
        for (Component* c : batch) {
            if (c->destroyed || c->started || !c->activeState) continue;
            c->started = true;
            c->OnStarted();
            // Listed only if OnStarted left it active; otherwise Refresh lists it when it comes
            // back on.
            if (c->activeState && !c->destroyed) List(c);
        }
    }
}

void ObjectRegistry::TickAll(Tick kind) {
    MergePending();
    // By index: a tick may list more components (they join at the next pass).
    const std::vector<Component*>& list = ticking[static_cast<int>(kind)];
    // The length is fixed before the first callback. New entries go to pendingAdd, not into this
    // list.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // A component switched off or destroyed earlier in this pass is still in the list, since
        // entries are taken out at frame end, so each one is tested just before its call.
        if (c->destroyed || !c->activeState || !c->started) continue;
        switch (kind) {
            case Tick::Physics:
                c->OnPhysicsTick();
                break;
            case Tick::Frame:
                c->OnTick();
                break;
            case Tick::Late:
                c->OnLateTick();
                break;
        }
    }
}

void ObjectRegistry::ProcessDestroyQueue() {
    // OnDeactivated and OnDestroyed may queue more destruction, so the queues are swapped out and
    // drained until both stay empty. Nothing queued this way waits for the next frame.
    while (!destroyObjects.empty() || !destroyComponents.empty()) {
        std::vector<Component*> comps;
        comps.swap(destroyComponents);
        for (Component* c : comps) {
            if (!c->destroyed) DestroyNow(c, true);
        }
        std::vector<Object*> objs;
        objs.swap(destroyObjects);
        for (Object* o : objs) {
            if (!o->destroyed) DestroyNow(o);
        }
    }
}

void ObjectRegistry::Unlist(Component* c) {
    needsCompact = true;
    leaving.push_back(c);
}

void ObjectRegistry::TakeOutOfLists() {
    for (Component* c : leaving) {
        if (c->activeState && !c->destroyed) continue;  // back on since
        auto at = std::lower_bound(ordered.begin(), ordered.end(), c, RunsBefore);
        if (at == ordered.end() || *at != c) continue;  // taken out already, or not merged in yet
        ordered.erase(at);
        // Lets List accept the component again once it is reactivated. A destroyed one keeps the
        // flag, as it will not return.
        if (!c->destroyed) c->listed = false;
        for (Tick kind : {Tick::Physics, Tick::Frame, Tick::Late}) {
            if (!(c->TickHooks() & HookOf(kind))) continue;
            auto& list = ticking[static_cast<int>(kind)];
            auto in = std::lower_bound(list.begin(), list.end(), c, RunsBefore);
            if (in != list.end() && *in == c) list.erase(in);
        }
    }
}

void ObjectRegistry::FreeGraveyard() {
    // Up to 16 leavers are found by binary search; with 17 or more, every list is swept once
    // below. Both ways also drop destroyed components from the waiting queues, which hold raw
    // pointers.
    if (needsCompact && leaving.size() <= OneByOne) {
        TakeOutOfLists();
        std::erase_if(pendingAdd, [](Component* c) { return c->destroyed; });
        std::erase_if(pendingStart, [](Component* c) { return c->destroyed; });
        std::erase_if(batchQueue, [](Component* c) { return c->destroyed; });
        needsCompact = false;
    }
    // Emptied before the memory goes, because it too holds raw pointers to destroyed components.
    leaving.clear();
    if (needsCompact) {
        // Only active, started components stay in the per-frame lists, so idle pooled copies cost nothing.
        std::erase_if(ordered, [](Component* c) {
            if (c->destroyed) return true;
            if (c->activeState) return false;
            c->listed = false;
            return true;
        });
        for (auto& list : ticking)
            std::erase_if(list, [](const Component* c) { return c->destroyed || !c->activeState; });
        std::erase_if(pendingAdd, [](Component* c) { return c->destroyed; });
        std::erase_if(pendingStart, [](Component* c) { return c->destroyed; });
        std::erase_if(batchQueue, [](Component* c) { return c->destroyed; });
        needsCompact = false;
    }
    deadComponents.clear();
    deadObjects.clear();
}

size_t ObjectRegistry::LiveComponentCount() const {
    size_t n = 0;
    for (const auto& [ptr, o] : objects)
        n += o->components.size();
    return n;
}

}  // namespace engine
