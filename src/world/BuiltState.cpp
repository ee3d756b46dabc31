/*
 * Keeps a flat record of an object tree and writes it back later. Capture fills the lists through
 * Record, depth first, and sorts the ids; Restore clears away what was added since, checks that
 * the recorded objects are still in place, then writes the lists back in a fixed order. Later
 * steps overwrite what earlier ones, above all Unbreak, have changed.
 */
#include "world/BuiltState.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "game/Pool.h"
#include "world/Breakable.h"
#include "world/Coin.h"
#include "world/Recyclable.h"
#include "world/WorldObject.h"

namespace game {

void BuiltState::Capture() {
    objects.clear();
    components.clear();
    grid.clear();
    breakables.clear();
    ids.clear();
    rootRotation = Owner().LocalRotation();
    rootScale = Owner().LocalScale();
    Record(Owner(), true);
    std::sort(ids.begin(), ids.end());
    captured = true;
}

// A parent is recorded before its children, so Restore also meets parents first. The root gets no
// ObjectRecord, but its id, components and grid fields are recorded like the others.
void BuiltState::Record(engine::Object& o, bool isRoot) {
    ids.push_back(o.InstanceId());
    if (!isRoot) {
        objects.push_back({&o, o.Parent(), o.LocalPosition(), o.LocalRotation(), o.LocalScale(), o.Layer(),
                           o.ActiveSelf()});
    }
    for (const auto& c : o.Components()) {
        engine::Component* component = c.get();
        if (component == this || !component->IsAlive()) continue;
        components.push_back({component, component->Enabled()});
        if (auto* wo = dynamic_cast<WorldObject*>(component)) {
            grid.push_back({wo, wo->Coord, wo->Coins, wo->Disarmed, wo->Hermetic, wo->Slippery, wo->Outleft,
                            wo->Outright});
        }
        if (auto* breakable = dynamic_cast<Breakable*>(component)) breakables.emplace_back(breakable);
    }
    for (engine::Object* child : o.Children()) {
        if (!child->IsDestroyed()) Record(*child, false);
    }
}

bool BuiltState::Holds(const engine::Object& o) const {
    return std::binary_search(ids.begin(), ids.end(), o.InstanceId());
}

void BuiltState::ReleaseExtra(engine::Object& o) {
    if (!o.GetComponent<WorldObject>()) return;  // not ours to manage (effects, dressing)
    Pool* pool = Pool::HasInstance() ? Pool::GetInstance() : nullptr;
    // Only coins and copies that carry a BuiltState of their own count as pooled, and the pool
    // must also know the object's name as a key.
    const bool pooled = o.GetComponent<Coin>() || o.GetComponent<BuiltState>();
    if (pooled && pool && pool->ContainsKey(o.Name())) {
        o.SetActive(false);
        pool->Free(&o);
        return;
    }
    // At once: the copy may be placed again within this very step.
    engine::DestroyImmediate(&o);
}

void BuiltState::ReleaseExtras(engine::Object& o) {
    // Works on a copy of the child list, since releasing a child can change the list. Only
    // recorded children are searched further; an extra is handled as a whole.
    const std::vector<engine::Object*> children = o.Children();
    for (engine::Object* child : children) {
        if (child->IsDestroyed()) continue;
        if (Holds(*child)) {
            ReleaseExtras(*child);
        } else {
            ReleaseExtra(*child);
        }
    }
}

bool BuiltState::Restore() {
    if (!captured) return false;
    ReleaseExtras(Owner());
    // Checks every record before the first write, so a refused copy is not left half restored.
    for (const ObjectRecord& r : objects) {
        engine::Object* o = r.Object.Get();
        if (!o || !o->IsChildOf(&Owner()) || !r.Parent) return false;
    }
    // Comes before the records because Unbreak sets scales to one and switches parts and colliders
    // on: a shrunk part built at scale 0.5 becomes 1 here and 0.5 again below.
    for (const auto& ref : breakables) {
        if (Breakable* breakable = ref.Get()) breakable->Unbreak();
    }
    Owner().SetLocalRotation(rootRotation);
    Owner().SetLocalScale(rootScale);
    for (const ObjectRecord& r : objects) {
        engine::Object* o = r.Object.Get();
        if (o->Parent() != r.Parent.Get()) o->SetParent(r.Parent.Get(), false);
        o->SetLocalPosition(r.Position);
        o->SetLocalRotation(r.Rotation);
        o->SetLocalScale(r.Scale);
        o->SetLayer(r.Layer);
        o->SetActive(r.Active);
    }
    for (const ComponentRecord& r : components) {
        if (engine::Component* c = r.Component.Get()) c->SetEnabled(r.Enabled);
    }
    for (const GridRecord& r : grid) {
        WorldObject* wo = r.Object.Get();
        if (!wo) continue;
        wo->Coord = r.Coord;
        wo->Coins = r.Coins;
        wo->Disarmed = r.Disarmed;
        wo->Hermetic = r.Hermetic;
        wo->Slippery = r.Slippery;
        wo->Outleft = r.Outleft;
        wo->Outright = r.Outright;
    }
    // Runs last, so that OnRecycled sees the restored fields.
    for (const ComponentRecord& r : components) {
        if (auto* recyclable = dynamic_cast<Recyclable*>(r.Component.Get())) recyclable->OnRecycled();
    }
    return true;
}

}  // namespace game
