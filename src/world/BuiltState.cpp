#include "world/BuiltState.h"

#include <algorithm>
#include <climits>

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
    recyclables.clear();
    grid.clear();
    breakables.clear();
    ids.clear();
    rootRotation = Owner().LocalRotation();
    rootScale = Owner().LocalScale();
    Record(Owner(), true);
    std::sort(ids.begin(), ids.end());
    captured = true;
}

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
        if (auto* recyclable = dynamic_cast<Recyclable*>(component))
            recyclables.push_back({component, recyclable});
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
    const bool pooled = o.GetComponent<Coin>() || o.GetComponent<BuiltState>();
    if (pooled && pool && pool->ContainsKey(o.Name())) {
        o.SetActive(false);
        pool->Free(&o);
        return;
    }
    // At once: the copy may be placed again within this very step.
    engine::DestroyImmediate(&o);
}

namespace {
// A piece of work counts as much as putting back one object; the cheap ones (a check, an on/off flag,
// a few fields) count a quarter of that.
constexpr long long objectCost = 4;
constexpr long long cheapCost = 1;
}  // namespace

void BuiltState::Enter(engine::Object& o) {
    Visit visit;
    visit.Children.reserve(o.Children().size());
    for (engine::Object* child : o.Children())
        visit.Children.emplace_back(child);
    walk.push_back(std::move(visit));
}

void BuiltState::Step(engine::Object& child) {
    if (Holds(child)) {
        Enter(child);
    } else {
        ReleaseExtra(child);
    }
}

BuiltState::Progress BuiltState::Fail() {
    stage = Stage::None;
    walk.clear();
    return Progress::Failed;
}

bool BuiltState::Restore() {
    BeginRestore();
    int all = INT_MAX;
    return ContinueRestore(all) == Progress::Done;
}

void BuiltState::BeginRestore() {
    walk.clear();
    cursor = 0;
    stage = captured ? Stage::Extras : Stage::None;
    if (captured) Enter(Owner());
}

BuiltState::Progress BuiltState::ContinueRestore(int& budget) {
    if (stage == Stage::None) return Fail();
    long long left = static_cast<long long>(budget) * objectCost;
    const auto next = [&](Stage s) {
        stage = s;
        cursor = 0;
    };
    while (left > 0) {
        switch (stage) {
            case Stage::None:
                break;
            case Stage::Extras:
                // What the last life added below the root goes first.
                if (walk.empty()) {
                    next(Stage::Check);
                } else if (Visit& top = walk.back(); top.Next < top.Children.size()) {
                    engine::Object* child = top.Children[top.Next++].Get();
                    if (child && !child->IsDestroyed()) Step(*child);
                    left -= objectCost;
                } else {
                    walk.pop_back();
                }
                break;
            case Stage::Check:
                if (cursor == objects.size()) {
                    next(Stage::Unbreak);
                    break;
                }
                {
                    const ObjectRecord& r = objects[cursor++];
                    engine::Object* o = r.Object.Get();
                    if (!o || !o->IsChildOf(&Owner()) || !r.Parent) return Fail();
                }
                left -= cheapCost;
                break;
            case Stage::Unbreak:
                if (cursor == breakables.size()) {
                    Owner().SetLocalRotation(rootRotation);
                    Owner().SetLocalScale(rootScale);
                    next(Stage::Objects);
                    break;
                }
                if (Breakable* breakable = breakables[cursor++].Get()) breakable->Unbreak();
                left -= objectCost;
                break;
            case Stage::Objects:
                if (cursor == objects.size()) {
                    next(Stage::Components);
                    break;
                }
                {
                    const ObjectRecord& r = objects[cursor++];
                    // Checked above, and nothing reaches into a copy that waits switched off.
                    engine::Object* o = r.Object.Get();
                    if (!o || !r.Parent) return Fail();
                    if (o->Parent() != r.Parent.Get()) o->SetParent(r.Parent.Get(), false);
                    o->SetLocalPosition(r.Position);
                    o->SetLocalRotation(r.Rotation);
                    o->SetLocalScale(r.Scale);
                    o->SetLayer(r.Layer);
                    o->SetActive(r.Active);
                }
                left -= objectCost;
                break;
            case Stage::Components:
                if (cursor == components.size()) {
                    next(Stage::Grid);
                    break;
                }
                if (engine::Component* c = components[cursor].Component.Get())
                    c->SetEnabled(components[cursor].Enabled);
                ++cursor;
                left -= cheapCost;
                break;
            case Stage::Grid:
                if (cursor == grid.size()) {
                    next(Stage::Recycled);
                    break;
                }
                if (WorldObject* wo = grid[cursor].Object.Get()) {
                    const GridRecord& r = grid[cursor];
                    wo->Coord = r.Coord;
                    wo->Coins = r.Coins;
                    wo->Disarmed = r.Disarmed;
                    wo->Hermetic = r.Hermetic;
                    wo->Slippery = r.Slippery;
                    wo->Outleft = r.Outleft;
                    wo->Outright = r.Outright;
                }
                ++cursor;
                left -= cheapCost;
                break;
            case Stage::Recycled:
                if (cursor == recyclables.size()) {
                    next(Stage::None);
                    budget = static_cast<int>(std::max(0LL, left / objectCost));
                    return Progress::Done;
                }
                if (recyclables[cursor].Component) recyclables[cursor].Target->OnRecycled();
                ++cursor;
                left -= objectCost;
                break;
        }
    }
    budget = 0;
    return Progress::Pending;
}

}  // namespace game
