/*
 * Holds the registered colliders and bodies of a 3D and a flat 2D world, moves the bodies, finds
 * trigger contacts and answers queries. Registration gives a collider a slot in several parallel
 * arrays and files it in a grid; a sync reads changed colliders again and refiles them. A physics
 * step integrates bodies, syncs, compares the overlapping pairs with those of the step before, and
 * delivers ends before beginnings. A query syncs as far as is due, takes candidates from the grid
 * and its large list, skips repeats by a stamp, tests shapes and sorts the matches.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>
#include <typeinfo>

#include "engine/core/Affine.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ColliderGrid.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Object.h"

namespace engine {

namespace {

using ShapeKey = std::array<float, 7>;

// The built-in collider types have their settings read directly: the sync reads them for every
// collider, and a virtual call per collider is measurable there.
enum class Kind : uint8_t { Other, Box, Box2D, Sphere };

// What the sync looks at for each collider, kept small and together: whether its object's world
// transform changed since the shape was made (the collider watches its object's transform, which also
// hears of its parents moving and of a new parent), and the collider's settings as last seen. A change
// of parent further up is told to the collider too (OnParentChanged), which says so.
struct Watch {
    const Object* owner = nullptr;  // null for a free slot
    const Object* parent = nullptr;
    const Collider* collider = nullptr;
    bool placed = false;  // false until the body is looked for (again)
    bool moved = false;   // the world transform changed since the shape was made
    Kind kind = Kind::Other;
    ShapeKey key{};
};

struct Entry {
    Collider* collider = nullptr;  // null for a free slot
    long long seq = 0;             // registration order
    bool broken = false;           // shape not a number: never hit, never in contact
    // The nearest registered body on the collider's object or above it, null if there is none;
    // kept by SetBody.
    PhysicsBody* body = nullptr;
    // Where the grid holds the slot now. Remove is given this range, so it must change together
    // with the grid.
    ColliderGrid::Range cells;
};

// The casts rely on the kind set from the exact type in Register. For Other the result is all
// zeros, so callers check the kind first and use the virtual Key() there.
ShapeKey ReadKey(const Watch& w) {
    switch (w.kind) {
        case Kind::Box: {
            auto* b = static_cast<const BoxCollider*>(w.collider);
            return {b->Center.x, b->Center.y, b->Center.z, b->Size.x, b->Size.y, b->Size.z, 0};
        }
        case Kind::Box2D: {
            auto* b = static_cast<const BoxCollider2D*>(w.collider);
            return {b->Offset.x, b->Offset.y, b->Size.x, b->Size.y, 0, 0, 2};
        }
        case Kind::Sphere: {
            auto* b = static_cast<const SphereCollider*>(w.collider);
            return {b->Center.x, b->Center.y, b->Center.z, b->Radius, 0, 0, 1};
        }
        case Kind::Other:
            break;
    }
    return {};
}

// Bitwise: the question is whether the values were written since, and NaN stays NaN.
inline uint32_t Diff(float a, float b) {
    return std::bit_cast<uint32_t>(a) ^ std::bit_cast<uint32_t>(b);
}
// With == an unchanged NaN would count as changed and refresh the collider at every sync, while 0
// rewritten as -0 would go unnoticed.
inline bool SameBits(const ShapeKey& a, const ShapeKey& b) {
    uint32_t d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d |= Diff(a[i], b[i]);
    return d == 0;
}

// An overlapping pair found in this step, with the lower registration number in a. The slots ride
// along for building the sides and take no part in the order.
struct PairKey {
    long long a = 0, b = 0;
    int slotA = 0, slotB = 0;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};

// (3, 9) comes before (4, 5), and that before (4, 7). FindPair and the merge in FindContacts rely
// on contacts being sorted this way.
bool KeyLess(long long a1, long long b1, long long a2, long long b2) {
    return a1 != a2 ? a1 < a2 : b1 < b2;
}

// Mask 5 accepts layers 0 and 2. A layer outside 0 to 31 passes with -1 alone, since shifting by
// it would be undefined.
bool LayerMatches(int mask, int layer) {
    if (mask == -1) return true;
    if (layer < 0 || layer >= 32) return false;
    return (static_cast<unsigned>(mask) >> layer & 1u) != 0;
}

bool IsNaN(const Vector3& v) {
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}

float Axis(const Vector3& v, int a) {
    return a == 0 ? v.x : (a == 1 ? v.y : v.z);
}

// Zero for a point in or on the box. For a box from 0 to 2 on each axis and the point (5, 1, -4)
// it is 9 + 0 + 16 = 25 over three axes, 9 over two.
float SqrDistance(const Vector3& p, const Bounds& b, int axes) {
    float sum = 0;
    Vector3 lo = b.Min(), hi = b.Max();
    for (int a = 0; a < axes; ++a) {
        float v = Axis(p, a), d = 0;
        if (v < Axis(lo, a))
            d = Axis(lo, a) - v;
        else if (v > Axis(hi, a))
            d = v - Axis(hi, a);
        sum += d * d;
    }
    return sum;
}

// Positive overlap only: shapes that just touch do not overlap.
bool ShapesOverlap(const ColliderShape& s, const ColliderShape& t, bool flat) {
    using Shape = ColliderShape::Kind;
    const int axes = flat ? 2 : 3;
    if (s.ShapeKind == Shape::Sphere && t.ShapeKind == Shape::Sphere) {
        // Radii 1 and 2 with centres 3 apart give 9 < 9, so touching spheres stay apart.
        float r = s.SphereRadius + t.SphereRadius;
        return (s.SphereCenter - t.SphereCenter).SqrMagnitude() < r * r;
    }
    // A sphere of radius 0 overlaps no box, even with its centre inside: 0 < 0 is false.
    if (s.ShapeKind == Shape::Sphere)
        return SqrDistance(s.SphereCenter, t.Box, axes) < s.SphereRadius * s.SphereRadius;
    if (t.ShapeKind == Shape::Sphere)
        return SqrDistance(t.SphereCenter, s.Box, axes) < t.SphereRadius * t.SphereRadius;
    Vector3 sLo = s.Box.Min(), sHi = s.Box.Max(), tLo = t.Box.Min(), tHi = t.Box.Max();
    for (int a = 0; a < axes; ++a) {
        // A box of no thickness at 1 overlaps one from 0 to 2 (1 < 2 and 0 < 1); at 0, on the
        // face, it does not.
        if (!(Axis(sLo, a) < Axis(tHi, a) && Axis(tLo, a) < Axis(sHi, a))) return false;
    }
    return true;
}

// Borders count here, unlike in ShapesOverlap, so a point on the edge shared by two boxes is in
// both.
bool ShapeContains(const ColliderShape& s, const Vector3& p, bool flat) {
    if (s.ShapeKind == ColliderShape::Kind::Sphere) {
        return (p - s.SphereCenter).SqrMagnitude() <= s.SphereRadius * s.SphereRadius;
    }
    Vector3 lo = s.Box.Min(), hi = s.Box.Max();
    for (int a = 0; a < (flat ? 2 : 3); ++a) {
        if (!(Axis(lo, a) <= Axis(p, a) && Axis(p, a) <= Axis(hi, a))) return false;
    }
    return true;
}

// d is unit length. A ray that starts inside (faces included) hits at 0 when insideHits, else misses.
bool RayShape(const ColliderShape& s, const Vector3& o, const Vector3& d, bool flat, bool insideHits,
              float& t, Vector3& normal) {
    if (s.ShapeKind == ColliderShape::Kind::Sphere) {
        Vector3 m = o - s.SphereCenter;
        float b = Vector3::Dot(m, d);
        // Squared distance to the centre less the squared radius: zero or below means the ray
        // starts in or on the sphere.
        float c = m.SqrMagnitude() - s.SphereRadius * s.SphereRadius;
        if (c <= 0) {
            if (!insideHits) return false;
            t = 0;
            normal = -d;
            return true;
        }
        // The nearer root of t*t + 2*b*t + c = 0. As the start is outside, b > 0 means the sphere
        // lies behind, and a negative disc that the line passes it by. Starting 5 before the
        // centre of a sphere of radius 2: b = -5, c = 21, disc = 4, t = 5 - 2 = 3.
        float disc = b * b - c;
        if (b > 0 || disc < 0) return false;
        t = -b - std::sqrt(disc);
        // Can be negative through rounding alone, when the start is almost on the surface.
        if (t < 0) t = 0;
        normal = s.SphereRadius > 0 ? (o + d * t - s.SphereCenter) / s.SphereRadius : -d;
        return true;
    }
    // Each axis gives the stretch of t in which the ray is between its two faces; the box is hit
    // where all stretches overlap. From x = -3 along +x to a box from -1 to 1: t1 = 2 and t2 = 4,
    // so the ray enters at 2 and the normal is -1 on x.
    float enter = -Mathf::Infinity, leave = Mathf::Infinity, sign = 0;
    int enterAxis = -1;
    Vector3 lo = s.Box.Min(), hi = s.Box.Max();
    for (int a = 0; a < (flat ? 2 : 3); ++a) {
        float oa = Axis(o, a), da = Axis(d, a), la = Axis(lo, a), ha = Axis(hi, a);
        // Parallel to these faces: the ray is between them for its whole length or not at all, and
        // a division by 0 is avoided.
        if (da == 0) {
            if (oa < la || oa > ha) return false;
            continue;
        }
        float t1 = (la - oa) / da, t2 = (ha - oa) / da, faceSign = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            faceSign = 1;
        }
        // On a tie, as when entering exactly through an edge, the lower axis gives the normal.
        if (t1 > enter) {
            enter = t1;
            enterAxis = a;
            sign = faceSign;
        }
        leave = std::min(leave, t2);
    }
    if (enter > leave || leave < 0) return false;
    // The latest entry lies before the start and the exit does not, so the ray starts inside.
    if (enter < 0 || enterAxis < 0) {
        if (!insideHits) return false;
        t = 0;
        normal = -d;
        return true;
    }
    t = enter;
    normal = {enterAxis == 0 ? sign : 0.0f, enterAxis == 1 ? sign : 0.0f, enterAxis == 2 ? sign : 0.0f};
    return true;
}

int Depth(const Object& o) {
    int d = 0;
    for (const Object* p = o.Parent(); p; p = p->Parent())
        ++d;
    return d;
}

}  // namespace

// One collider of a contact and the objects that hear of it. The notified flag pairs the calls: a
// contact that goes before a side was told of its beginning ends silently for that side.
struct PhysicsSystem::Side {
    Collider* collider = nullptr;  // memory stays valid for the rest of the frame even if destroyed
    Ref<Object> object;
    Ref<Object> bodyObject;  // the body's object when the body sits on a parent
    bool notified = false;   // this side heard the beginning
};

// A contact change waiting to be delivered. It names the pair by registration numbers, not by
// pointer, because callbacks may change the pair list in between.
struct PhysicsSystem::Event {
    World* world = nullptr;
    long long a = 0, b = 0;
    Side sides[2];  // for ends; beginnings read the live pair
    bool began = false;
};

// The state of one dimension. The arrays entries, watches, shapes and broad share the slot as
// index and must grow together. Slots are used again after Unregister, so the seq, not the slot,
// tells one registration from another.
struct PhysicsSystem::World {
    struct Pair {
        long long a = 0, b = 0;  // registration numbers, a < b
        Side sides[2];
    };
    struct Hit {
        float t;
        long long seq;
        Collider* collider;
        Vector3 normal;
    };

    explicit World(bool f) : flat(f) {}
    bool flat;
    std::vector<Entry> entries;
    std::vector<Watch> watches;         // by slot, for the sync
    std::vector<ColliderShape> shapes;  // by slot, for the queries
    // By slot, small and together: the x-y box that candidates are first tested against (empty for a
    // free slot or a broken shape), and the last search that looked at the slot.
    struct Broad {
        float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
        uint32_t stamp = 0;
        // Borders count, as OverlapPoint needs them. The empty box from 1 to 0 still passes
        // against one from -1 to 2, which is why searches check the entry as well.
        bool Touches(float ax0, float ay0, float ax1, float ay1) const {
            return x0 <= ax1 && ax0 <= x1 && y0 <= ay1 && ay0 <= y1;
        }
    };
    std::vector<Broad> broad;
    uint32_t stamp = 0;
    std::vector<int> freeSlots;
    int live = 0;
    ColliderGrid grid;
    bool fullDue = true;     // a new frame: every collider is to be looked at
    bool quickDue = true;    // a new step or frame: colliders with bodies are to be looked at
    std::vector<int> fresh;  // slots registered since the last full sync
    // x-y box around every filed collider; only ever too large, made exact again on demand.
    bool hasExtent = false, extentLoose = false;
    float extent[4] = {0, 0, 0, 0};

    std::vector<PhysicsBody*> bodies;            // registered, in order
    std::vector<Ref<Object>> bodyOwnersChanged;  // bodies arrived here: re-attach below them
    std::vector<int> bodied;                     // slots whose collider has a body
    bool bodiedDirty = false;
    std::vector<Pair> pairs;  // current contacts, sorted by (a, b)

    std::vector<PairKey> found;                             // scratch
    std::vector<Pair> nextPairs;                            // scratch
    std::vector<Hit> hits;                                  // scratch
    std::vector<std::pair<long long, Collider*>> overlaps;  // scratch
    std::vector<Collider*> containing;                      // scratch

    // A new number makes the marks of earlier searches stale without clearing them. When the
    // counter wraps, the marks are reset and 0 is skipped, since unvisited slots hold 0 and would
    // look visited.
    uint32_t NextStamp() {
        if (++stamp == 0) {
            for (Broad& b : broad)
                b.stamp = 0;
            stamp = 1;
        }
        return stamp;
    }
    // True the first time a search meets the slot.
    bool FirstVisit(int slot, uint32_t search) {
        if (broad[slot].stamp == search) return false;
        broad[slot].stamp = search;
        return true;
    }
    // Null when the contact is gone. The pointer holds until the pair list next changes, so it
    // must not be kept across callbacks.
    Pair* FindPair(long long a, long long b) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(a, b),
                                   [](const Pair& p, const std::pair<long long, long long>& k) {
                                       return KeyLess(p.a, p.b, k.first, k.second);
                                   });
        return it != pairs.end() && it->a == a && it->b == b ? &*it : nullptr;
    }
    void Grow(const Bounds& box) {
        Vector3 lo = box.Min(), hi = box.Max();
        // The first box replaces the zeros; extending them would pull the world origin into the
        // extent.
        if (!hasExtent) {
            extent[0] = lo.x, extent[1] = lo.y, extent[2] = hi.x, extent[3] = hi.y;
            hasExtent = true;
            return;
        }
        extent[0] = std::min(extent[0], lo.x), extent[1] = std::min(extent[1], lo.y);
        extent[2] = std::max(extent[2], hi.x), extent[3] = std::max(extent[3], hi.y);
    }
    // Trigger flag and layer are read from the collider itself, so changing them needs no sync.
    bool Passes(const Entry& e, const QueryFilter& f) const {
        return (f.HitTriggers || !e.collider->IsTrigger) &&
               LayerMatches(f.LayerMask, e.collider->Owner().Layer());
    }
};

PhysicsSystem::PhysicsSystem() {
    worlds[0] = std::make_unique<World>(false);
    worlds[1] = std::make_unique<World>(true);
}

PhysicsSystem::~PhysicsSystem() {
    // Whatever is still registered outlives the system (objects go after systems): let it forget us.
    for (auto& w : worlds) {
        for (Entry& e : w->entries) {
            if (!e.collider) continue;
            e.collider->system = nullptr;
            e.collider->slot = -1;
        }
        for (PhysicsBody* b : w->bodies)
            b->system = nullptr;
    }
}

PhysicsSystem& PhysicsSystem::Install(Engine& engine) {
    if (auto* s = engine.GetSystem<PhysicsSystem>()) return *s;
    return *engine.AddSystem(std::make_unique<PhysicsSystem>());
}

// The first call installs the system, so no separate setup has to come before a query or a
// registration.
PhysicsSystem& PhysicsSystem::Get() {
    return Install(Engine::Current());
}

// ---- Registration ----

void PhysicsSystem::Register(Collider& c) {
    if (c.system) return;
    World& w = WorldOf(c.Is2D());
    int slot;
    if (!w.freeSlots.empty()) {
        slot = w.freeSlots.back();
        w.freeSlots.pop_back();
        // Broad is not reset here: Unregister has already emptied it.
        w.entries[slot] = Entry{};
        w.watches[slot] = Watch{};
        w.shapes[slot] = ColliderShape{};
    } else {
        slot = static_cast<int>(w.entries.size());
        w.entries.emplace_back();
        w.watches.emplace_back();
        w.shapes.emplace_back();
        w.broad.emplace_back();
    }
    Entry& e = w.entries[slot];
    e.collider = &c;
    // Numbers are not handed out twice. They order query results and identify contact pairs.
    e.seq = nextSequence++;
    Watch& watch = w.watches[slot];
    watch.owner = &c.Owner();
    watch.collider = &c;
    // The exact type is needed: a class derived from BoxCollider may have its own Key(), so it is
    // filed as Other and asked through the virtual call.
    const std::type_info& type = typeid(c);
    watch.kind = type == typeid(BoxCollider)      ? Kind::Box
                 : type == typeid(BoxCollider2D)  ? Kind::Box2D
                 : type == typeid(SphereCollider) ? Kind::Sphere
                                                  : Kind::Other;
    c.system = this;
    c.slot = slot;
    ++w.live;
    // system and slot are set before this, as TransformChanged ignores a collider without a
    // system.
    c.WatchTransform();
    Refresh(w, slot);
    w.fresh.push_back(slot);
}

void PhysicsSystem::Unregister(Collider& c) {
    if (c.system != this) return;
    World& w = WorldOf(c.Is2D());
    const int slot = c.slot;
    Entry& e = w.entries[slot];
    const long long seq = e.seq;
    // Has to come before the entry is cleared, which loses the cells to remove it from.
    w.grid.Remove(slot, e.cells);
    if (e.body) w.bodiedDirty = true;
    e = Entry{};
    w.watches[slot] = Watch{};
    w.broad[slot] = {1, 1, 0, 0, w.broad[slot].stamp};
    w.freeSlots.push_back(slot);
    std::erase(w.fresh, slot);
    // The extent may now be larger than needed, which costs a ray some empty cells but no hits.
    w.extentLoose = true;
    --w.live;
    c.system = nullptr;
    c.slot = -1;

    // Its contacts end now; take them out before telling anyone, since the calls may change the list.
    std::vector<Event> ended;
    auto& pairs = w.pairs;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->a != seq && it->b != seq) {
            ++it;
            continue;
        }
        Event ev;
        ev.world = &w;
        ev.a = it->a;
        ev.b = it->b;
        ev.sides[0] = std::move(it->sides[0]);
        ev.sides[1] = std::move(it->sides[1]);
        ended.push_back(std::move(ev));
        it = pairs.erase(it);
    }
    for (const Event& ev : ended) {
        // Side 0 belongs to the lower registration number.
        const int own = ev.a == seq ? 0 : 1;
        const Side& survivor = ev.sides[1 - own];
        if (survivor.notified) Deliver(w, survivor, c, false, ev.a, ev.b);
        // Its own side only hears of it while its objects live (Deliver skips destroyed ones).
        if (ev.sides[own].notified) Deliver(w, ev.sides[own], *survivor.collider, false, ev.a, ev.b);
    }
}

// Needed when an object further up gets a new parent: the direct parent is then the same, and
// Refresh would not look for another body by itself.
void PhysicsSystem::Reparented(Collider& c) {
    if (c.system != this) return;
    World& w = WorldOf(c.Is2D());
    w.watches[c.slot].placed = false;  // it may belong to another body now
    Refresh(w, c.slot);
}

// Just a mark, so several moves between two syncs cost one refresh. The old shape stays in use
// until a sync looks at this slot.
void PhysicsSystem::TransformChanged(Collider& c) {
    if (c.system == this) WorldOf(c.Is2D()).watches[c.slot].moved = true;
}

void PhysicsSystem::Register(PhysicsBody& b) {
    if (b.system) return;
    World& w = WorldOf(b.Is2D());
    w.bodies.push_back(&b);
    // Colliders are attached by the next Sync or QuickSync. Only contacts use the link, and a step
    // runs one of the two before FindContacts.
    w.bodyOwnersChanged.push_back(&b.Owner());
    b.system = this;
}

void PhysicsSystem::Unregister(PhysicsBody& b) {
    if (b.system != this) return;
    World& w = WorldOf(b.Is2D());
    b.system = nullptr;
    w.bodies.erase(std::remove(w.bodies.begin(), w.bodies.end(), &b), w.bodies.end());
    // The list may be stale, so it is rebuilt before it is trusted. The body has left w.bodies by
    // now, so FindBody gives its colliders the next body above, or none.
    RebuildBodied(w);
    const std::vector<int> attached = w.bodied;  // SetBody changes the list
    for (int s : attached) {
        Entry& e = w.entries[s];
        if (e.body == &b) SetBody(w, s, FindBody(w, e.collider->Owner()));
    }
}

// The nearest body wins, starting with the object itself; of two on one object, the one registered
// first. Bodies that do not count as one are returned too, and FindContacts deals with them.
PhysicsBody* PhysicsSystem::FindBody(const World& w, const Object& owner) const {
    if (w.bodies.empty()) return nullptr;
    for (const Object* o = &owner; o; o = o->Parent()) {
        for (PhysicsBody* b : w.bodies) {
            if (&b->Owner() == o) return b;
        }
    }
    return nullptr;
}

// QuickSync can get here while it walks the bodied list, so the list is marked stale and rebuilt
// later.
void PhysicsSystem::SetBody(World& w, int slot, PhysicsBody* body) {
    Entry& e = w.entries[slot];
    if (e.body == body) return;
    e.body = body;
    w.bodiedDirty = true;
}

// ---- Following the transforms ----

void PhysicsSystem::Refresh(World& w, int slot) {
    Watch& watch = w.watches[slot];
    const Object* owner = watch.owner;
    const Object* parent = owner->Parent();
    const bool reparented = !watch.placed || parent != watch.parent;
    watch.placed = true;
    // Cleared before the transform is read below, so that a later change is kept for the next
    // sync.
    watch.moved = false;
    watch.parent = parent;

    Entry& e = w.entries[slot];
    Collider& c = *e.collider;
    watch.key = watch.kind == Kind::Other ? c.Key() : ReadKey(watch);
    // Reading the world transform also means the next change of it is heard of.
    ColliderShape shape = c.ShapeIn(owner->LocalToWorld());
    e.broken = IsNaN(shape.Box.Center) || IsNaN(shape.Box.Extents) || std::isnan(shape.SphereRadius);
    w.shapes[slot] = shape;

    // Stays empty for a broken shape, which takes the slot out of the cells it had.
    ColliderGrid::Range cells;
    World::Broad& b = w.broad[slot];
    if (!e.broken) {
        Vector3 lo = shape.Box.Min(), hi = shape.Box.Max();
        cells = w.grid.FilingRange(lo.x, lo.y, hi.x, hi.y);
        b.x0 = lo.x, b.y0 = lo.y, b.x1 = hi.x, b.y1 = hi.y;
    } else {
        b.x0 = b.y0 = 1, b.x1 = b.y1 = 0;
    }
    // Small moves skip the refiling: with cells of size 2, a box going from 0.2..1.2 to 0.6..1.6
    // stays in the same cell.
    if (!(cells == e.cells)) {
        w.grid.Remove(slot, e.cells);
        w.grid.Insert(slot, cells);
        e.cells = cells;
    }
    w.extentLoose = true;
    // Rays test the large list separately, so the extent has to cover just what is filed in cells.
    if (!cells.Large && !cells.Empty()) w.Grow(shape.Box);
    if (reparented) SetBody(w, slot, FindBody(w, *owner));
}

namespace {
// The sync is bound by memory: ask early for the settings of the colliders ahead.
void Prefetch(const Watch& w) {
    // Settings of the derived types come after the Collider part. A prefetch is a hint and changes
    // no result.
    if (w.collider) __builtin_prefetch(reinterpret_cast<const char*>(w.collider) + sizeof(Collider));
}
}  // namespace

// The flag answers first; comparing the settings then catches public fields that were written
// without any notice. A free slot never counts as moved.
inline bool PhysicsSystem::Moved(const World& w, int slot) const {
    const Watch& watch = w.watches[slot];
    if (!watch.owner) return false;
    if (watch.moved) return true;
    return !SameBits(watch.key, watch.kind == Kind::Other ? watch.collider->Key() : ReadKey(watch));
}

void PhysicsSystem::Sync(World& w) {
    AttachToNewBodies(w);
    const int n = static_cast<int>(w.watches.size());
    constexpr int Ahead = 8;
    // The loop below asks for slot s + 8 onwards, so slots 0 to 7 are requested here.
    for (int s = 0; s < std::min(Ahead, n); ++s)
        Prefetch(w.watches[s]);
    for (int s = 0; s < n; ++s) {
        if (s + Ahead < n) Prefetch(w.watches[s + Ahead]);
        if (Moved(w, s)) Refresh(w, s);
    }
    // Fresh slots were part of the pass: Moved notices whatever was set or placed since Register.
    w.fresh.clear();
    w.fullDue = w.quickDue = false;
}

// Skips plain colliders, so one that moved keeps its old shape until the next full Sync. Attaching
// comes before RebuildBodied because it can change which slots have a body.
void PhysicsSystem::QuickSync(World& w) {
    AttachToNewBodies(w);
    RebuildBodied(w);
    for (int s : w.bodied) {
        if (Moved(w, s)) Refresh(w, s);
    }
    w.quickDue = false;
    FreshSync(w);
}

void PhysicsSystem::FreshSync(World& w) {
    // Colliders registered since the last sync may have been configured or placed since.
    if (w.fresh.empty()) return;
    // Refreshed without asking Moved. The list is kept until the next full Sync, so each sync
    // before that reads these slots again.
    for (int s : w.fresh)
        Refresh(w, s);
}

void PhysicsSystem::AttachToNewBodies(World& w) {
    if (w.bodyOwnersChanged.empty()) return;
    // A body arrived: colliders on its object or below may now belong to it.
    std::vector<Ref<Object>> owners;
    owners.swap(w.bodyOwnersChanged);
    for (const Ref<Object>& owner : owners) {
        if (!owner) continue;  // gone since, and its colliders with it
        for (Collider* c : owner->GetComponentsInChildren<Collider>()) {
            // FindBody is asked instead of taking the new body, since a nearer one wins: a new
            // body on a root does not take over colliders of a child that has its own.
            if (c->system == this && c->Is2D() == w.flat) SetBody(w, c->slot, FindBody(w, c->Owner()));
        }
    }
}

// Several changes of body between two uses cost a single pass over the entries.
void PhysicsSystem::RebuildBodied(World& w) {
    if (!w.bodiedDirty) return;
    w.bodied.clear();
    for (int s = 0; s < static_cast<int>(w.entries.size()); ++s) {
        if (w.entries[s].collider && w.entries[s].body) w.bodied.push_back(s);
    }
    w.bodiedDirty = false;
}

// Does the least that is due: a full pass once per frame, or for every query with
// AutoSyncTransforms; colliders with bodies after a step; otherwise the fresh ones.
void PhysicsSystem::SyncForQuery(World& w) {
    if (w.fullDue || AutoSyncTransforms)
        Sync(w);
    else if (w.quickDue)
        QuickSync(w);
    else
        FreshSync(w);
}

void PhysicsSystem::SyncTransforms() {
    for (auto& w : worlds)
        Sync(*w);
}

// Starts from nothing, as Grow cannot shrink the extent. With nothing filed in cells hasExtent
// stays false and rays skip the walk.
void PhysicsSystem::RecomputeExtent(World& w) {
    w.hasExtent = false;
    for (size_t s = 0; s < w.entries.size(); ++s) {
        const Entry& e = w.entries[s];
        if (e.collider && !e.cells.Large && !e.cells.Empty()) w.Grow(w.shapes[s].Box);
    }
    w.extentLoose = false;
}

// ---- The step ----

void PhysicsSystem::IntegrateBodies(float dt) {
    // Poses are collected first and written afterwards, so each Integrate starts from the poses
    // before this step and a child does not see its parent already moved.
    struct Move {
        PhysicsBody* body;
        int depth;
        Vector3 position;
        Quaternion rotation;
        PhysicsBody::Motion motion;
    };
    std::vector<Move> moves;
    for (auto& w : worlds) {
        for (PhysicsBody* b : w->bodies) {
            Object& o = b->Owner();
            Vector3 p = o.Position();
            Quaternion r = o.Rotation();
            PhysicsBody::Motion m = b->Integrate(dt, p, r);
            if (m.Moved || m.Turned) moves.push_back({b, Depth(o), p, r, m});
        }
    }
    // Each body ends where it integrated to, in world space: place parents before their children.
    std::stable_sort(moves.begin(), moves.end(),
                     [](const Move& x, const Move& y) { return x.depth < y.depth; });
    // A child that integrated to x = 5 and was placed first would be carried to 6 by a parent then
    // moving by 1. Placed after the parent, it ends at 5.
    for (const Move& m : moves) {
        Object& o = m.body->Owner();
        if (m.motion.Turned) o.SetRotation(m.rotation);
        if (m.motion.Moved) o.SetPosition(m.position);
    }
}

// Collects this step's overlapping pairs, then compares them with the current contacts. No
// callback runs in here, as the pair list is being rebuilt.
void PhysicsSystem::FindContacts(World& w, std::vector<Event>& ended, std::vector<Event>& began) {
    RebuildBodied(w);
    // Only colliders with a moving body look for partners; the static ones wait to be found.
    w.found.clear();
    for (int s : w.bodied) {
        const Entry& e = w.entries[s];
        PhysicsBody* body = e.body;
        if (e.broken || !body->TakesPartInContacts() || !body->CountsAsBody()) continue;
        const ColliderShape& shape = w.shapes[s];
        const bool trigger = e.collider->IsTrigger;
        const uint32_t stamp = w.NextStamp();
        // Marks the collider as visited in its own search, so it cannot pair with itself.
        w.broad[s].stamp = stamp;
        Vector3 lo = shape.Box.Min(), hi = shape.Box.Max();
        auto consider = [&](int o) {
            const World::Broad& box = w.broad[o];
            // Contacts need a positive overlap, so touching boxes are out already here.
            if (!(box.x0 < hi.x && lo.x < box.x1 && box.y0 < hi.y && lo.y < box.y1)) return;
            if (!w.FirstVisit(o, stamp)) return;
            const Entry& other = w.entries[o];
            if (!other.collider || other.broken || !ShapesOverlap(shape, w.shapes[o], w.flat)) return;
            if (other.body) {
                // Colliders of one body make no contacts among themselves. When both sides search,
                // numbers 3 and 8 are dropped by the search of 8 and added by that of 3, so the
                // pair is found once.
                if (other.body == body || !other.body->TakesPartInContacts()) return;
                if (other.body->CountsAsBody() && other.seq < e.seq) return;  // that one finds this pair
            }
            if (!trigger && !other.collider->IsTrigger) return;
            if (e.seq < other.seq)
                w.found.push_back({e.seq, other.seq, s, o});
            else
                w.found.push_back({other.seq, e.seq, o, s});
        };
        w.grid.ForEachInRange(w.grid.QueryRange(lo.x, lo.y, hi.x, hi.y), consider);
        // Large colliders are in no cell, so the range above cannot bring them up.
        for (int o : w.grid.Large())
            consider(o);
    }
    std::sort(w.found.begin(), w.found.end());

    auto sideOf = [&](int slot) {
        const Entry& e = w.entries[slot];
        Side side;
        side.collider = e.collider;
        side.object = &e.collider->Owner();
        // Left unset when both are the same object, which would otherwise get each callback twice.
        if (e.body && &e.body->Owner() != &e.collider->Owner()) side.bodyObject = &e.body->Owner();
        return side;
    };
    std::vector<World::Pair>& next = w.nextPairs;
    next.clear();
    size_t i = 0, j = 0;
    auto& old = w.pairs;
    // Walks two sorted lists in step: a key only in the old one has ended, a key only in the new
    // one has begun, and a key in both keeps its sides with their notified flags. Old (1,2), (3,4)
    // against found (3,4), (3,5): (1,2) ends, (3,4) stays, (3,5) begins.
    while (i < old.size() || j < w.found.size()) {
        bool takeOld = j == w.found.size() ||
                       (i < old.size() && KeyLess(old[i].a, old[i].b, w.found[j].a, w.found[j].b));
        bool takeNew = i == old.size() ||
                       (j < w.found.size() && KeyLess(w.found[j].a, w.found[j].b, old[i].a, old[i].b));
        if (takeOld) {
            Event ev;
            ev.world = &w;
            ev.a = old[i].a;
            ev.b = old[i].b;
            ev.sides[0] = std::move(old[i].sides[0]);
            ev.sides[1] = std::move(old[i].sides[1]);
            ended.push_back(std::move(ev));
            ++i;
        } else if (takeNew) {
            const PairKey& k = w.found[j];
            World::Pair p;
            p.a = k.a;
            p.b = k.b;
            p.sides[0] = sideOf(k.slotA);
            p.sides[1] = sideOf(k.slotB);
            next.push_back(std::move(p));
            Event ev;
            ev.world = &w;
            ev.a = k.a;
            ev.b = k.b;
            ev.began = true;
            began.push_back(std::move(ev));
            ++j;
        } else {
            next.push_back(std::move(old[i]));
            ++i;
            ++j;
        }
    }
    // The old list becomes scratch for the next step, which reuses its memory.
    w.pairs.swap(next);
}

// Only marks the worlds; the first step or query that needs a full sync pays for it.
void PhysicsSystem::OnFrameStart() {
    for (auto& w : worlds)
        w->fullDue = w->quickDue = true;
}

// Bodies move before the sync so that contacts are found at the new poses. The contact lists of
// both worlds are finished before the first callback runs, since callbacks may register, destroy
// or query.
void PhysicsSystem::OnPhysicsStep() {
    IntegrateBodies(Time::FixedDeltaTime());
    std::vector<Event> ended, began;
    for (auto& w : worlds) {
        if (w->fullDue)
            Sync(*w);
        else
            QuickSync(*w);
        FindContacts(*w, ended, began);
    }
    // Ends first, so that moving from one trigger into the next leaves the new one in charge.
    for (const Event& ev : ended)
        Dispatch(ev);
    for (const Event& ev : began)
        Dispatch(ev);
    // Callbacks and the next ticks move bodies.
    for (auto& w : worlds)
        w->quickDue = true;
}

void PhysicsSystem::Dispatch(const Event& ev) {
    World& w = *ev.world;
    if (!ev.began) {
        for (int i = 0; i < 2; ++i) {
            if (ev.sides[i].notified) Deliver(w, ev.sides[i], *ev.sides[1 - i].collider, false, ev.a, ev.b);
        }
        return;
    }
    for (int i = 0; i < 2; ++i) {
        // Looked up again for each side, as callbacks of the first may have ended the contact or
        // shifted the list.
        World::Pair* p = w.FindPair(ev.a, ev.b);
        if (!p) return;  // ended meanwhile by a callback
        // Set before the call: if a callback ends the contact halfway, Unregister still sends this
        // side its end.
        p->sides[i].notified = true;
        // A copy, because the pair may move or vanish during the callbacks.
        Side side = p->sides[i];
        Collider* other = p->sides[1 - i].collider;
        Deliver(w, side, *other, true, ev.a, ev.b);
    }
}

// Calls the enabled components of the side's object, then those of the body's object if that is
// another one. An end is not checked against the pair list, as its pair has been taken out
// already.
void PhysicsSystem::Deliver(World& w, const Side& side, Collider& other, bool began, long long a,
                            long long b) {
    Object* targets[2] = {side.object.Get(), side.bodyObject.Get()};
    for (Object* target : targets) {
        if (!target || target->IsDestroyed()) continue;
        // A snapshot, as the calls may add or destroy components. Destroyed components keep their memory
        // until the frame ends, so the pointers stay readable; IsAlive tells whether they still count.
        Component* small[8];
        std::vector<Component*> many;
        const auto& components = target->Components();
        const size_t count = components.size();
        // Up to 8 components fit on the stack; a larger object takes the vector.
        Component** list = small;
        if (count > std::size(small)) {
            many.resize(count);
            list = many.data();
        }
        for (size_t k = 0; k < count; ++k)
            list[k] = components[k].get();
        for (size_t k = 0; k < count; ++k) {
            Component* c = list[k];
            if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
            if (began) {
                // A callback just made may have ended the contact, and nobody should hear of a
                // beginning after its end.
                if (!w.FindPair(a, b)) return;
                c->OnContactBegan(other);
            } else {
                c->OnContactEnded(other);
            }
        }
    }
}

// ---- Queries ----

int PhysicsSystem::Raycast(bool flat, const Vector3& origin, const Vector3& direction, float maxDistance,
                           const QueryFilter& filter, RayHit* results, int capacity) {
    if (!results || capacity <= 0) return 0;
    World& w = WorldOf(flat);
    SyncForQuery(w);
    Vector3 o = origin, d = direction;
    // Without z the length below is that of the x-y part, so a flat ray pointing along z has no
    // direction.
    if (flat) o.z = d.z = 0;
    if (IsNaN(o) || IsNaN(d) || std::isnan(maxDistance)) return 0;
    const float length = d.Magnitude();
    if (!(length > 0) || !std::isfinite(length)) {
        if (!flat) return 0;
        // No direction: what contains the origin.
        auto& inside = w.containing;
        // At least one element, so that an empty world does not ask for a capacity of 0.
        inside.resize(static_cast<size_t>(std::min(capacity, std::max(w.live, 1))));
        int n = OverlapPoint(true, o, filter, inside.data(), static_cast<int>(inside.size()));
        for (int i = 0; i < n; ++i)
            results[i] = {inside[i], 0, Vector3::Zero()};
        return n;
    }
    d = d / length;
    float maxD = maxDistance;
    if (maxD < 0) {
        // A negative distance finds nothing in 3D; in 2D it acts as 0 and still hits what contains
        // the origin.
        if (!flat) return 0;
        maxD = 0;
    }

    // With room for one, just the best hit is kept and the walk can stop early; otherwise all hits
    // are needed for sorting.
    const bool nearestOnly = capacity == 1;
    const uint32_t stamp = w.NextStamp();
    w.hits.clear();
    World::Hit best{Mathf::Infinity, 0, nullptr, {}};
    auto consider = [&](int s) {
        if (!w.FirstVisit(s, stamp)) return;
        const Entry& e = w.entries[s];
        if (!e.collider || e.broken) return;
        float t;
        Vector3 normal;
        // The second flat is insideHits: starting inside a collider counts in 2D but not in 3D.
        if (!RayShape(w.shapes[s], o, d, flat, flat, t, normal) || t > maxD) return;
        if (!w.Passes(e, filter)) return;
        World::Hit h{t, e.seq, e.collider, normal};
        if (!nearestOnly) {
            w.hits.push_back(h);
        } else if (!best.collider || t < best.t || (t == best.t && e.seq < best.seq)) {
            best = h;
        }
    };
    // These are in no cell, so the walk would miss them. Coming first, a hit among them can
    // already shorten the walk.
    for (int s : w.grid.Large())
        consider(s);

    // The part of the ray over the filed colliders' x-y extent.
    float tStart = 0, tEnd = maxD;
    // A finite ray limits the walk by itself, so a loose extent will do; an endless one gets the
    // exact extent.
    if (w.extentLoose && !std::isfinite(maxD)) RecomputeExtent(w);
    bool walk = w.hasExtent;
    const float oxy[2] = {o.x, o.y}, dxy[2] = {d.x, d.y};
    // Cuts the ray to the extent, axis by axis: for 0 to 10 on x, a start at -4 with direction 1
    // leaves t from 4 to 14.
    for (int a = 0; a < 2 && walk; ++a) {
        float lo = w.extent[a], hi = w.extent[a + 2];
        if (dxy[a] == 0) {
            walk = oxy[a] >= lo && oxy[a] <= hi;
            continue;
        }
        float t1 = (lo - oxy[a]) / dxy[a], t2 = (hi - oxy[a]) / dxy[a];
        if (t1 > t2) std::swap(t1, t2);
        tStart = std::max(tStart, t1);
        tEnd = std::min(tEnd, t2);
        walk = tStart <= tEnd;
    }
    // A 3D ray straight along z may keep an infinite end, as it never leaves its cell.
    if (walk && (dxy[0] != 0 || dxy[1] != 0) && !std::isfinite(tEnd)) walk = false;  // cannot happen; be safe
    if (walk) {
        const float cell = w.grid.CellSize();
        // A hit in a collider met here can lie beyond this cell, with a nearer one still to come,
        // so the walk stops only when the best hit comes before the exit. The margin absorbs
        // rounding: at cell size 2 and exit 10 the hit must be below 9.99988.
        w.grid.WalkRay({o.x, o.y}, {d.x, d.y}, tStart, tEnd, [&](const std::vector<int>& slots, float tExit) {
            for (int s : slots)
                consider(s);
            // Whatever was not seen yet is hit beyond this cell.
            return !(nearestOnly && best.collider && best.t < tExit - 1e-5f * (cell + std::fabs(tExit)));
        });
    }

    if (nearestOnly) {
        if (!best.collider) return 0;
        results[0] = {best.collider, best.t, best.normal};
        return 1;
    }
    auto closer = [](const World::Hit& x, const World::Hit& y) {
        return x.t != y.t ? x.t < y.t : x.seq < y.seq;
    };
    const int n = std::min(capacity, static_cast<int>(w.hits.size()));
    // Only the first n are put in order. The registration number breaks ties, so the order in
    // which cells were visited does not show.
    std::partial_sort(w.hits.begin(), w.hits.begin() + n, w.hits.end(), closer);
    for (int i = 0; i < n; ++i)
        results[i] = {w.hits[i].collider, w.hits[i].t, w.hits[i].normal};
    return n;
}

// The search behind the box, sphere and point queries: area picks the candidates and test decides
// on the shape. The area must enclose everything that test can accept, or matches are lost.
template <typename Test>
int PhysicsSystem::Overlap(World& w, const Bounds& area, const QueryFilter& filter, Test&& test,
                           Collider** results, int capacity) {
    if (!results || capacity <= 0) return 0;
    SyncForQuery(w);
    if (IsNaN(area.Center) || IsNaN(area.Extents)) return 0;
    const uint32_t stamp = w.NextStamp();
    w.overlaps.clear();
    Vector3 lo = area.Min(), hi = area.Max();
    auto consider = [&](int s) {
        // A slot that fails the box test stays unstamped; met again in another cell, it fails the
        // same way.
        if (!w.broad[s].Touches(lo.x, lo.y, hi.x, hi.y) || !w.FirstVisit(s, stamp)) return;
        const Entry& e = w.entries[s];
        if (!e.collider || e.broken || !test(w.shapes[s]) || !w.Passes(e, filter)) return;
        w.overlaps.emplace_back(e.seq, e.collider);
    };
    w.grid.ForEachInRange(w.grid.QueryRange(lo.x, lo.y, hi.x, hi.y), consider);
    for (int s : w.grid.Large())
        consider(s);
    // Cells do not come in registration order, so all matches are gathered before the cut; even
    // with capacity 1 the lowest number wins.
    const int n = std::min(capacity, static_cast<int>(w.overlaps.size()));
    std::partial_sort(w.overlaps.begin(), w.overlaps.begin() + n, w.overlaps.end(),
                      [](const auto& x, const auto& y) { return x.first < y.first; });
    for (int i = 0; i < n; ++i)
        results[i] = w.overlaps[i].second;
    return n;
}

int PhysicsSystem::OverlapBox(bool flat, const Bounds& box, const QueryFilter& filter, Collider** results,
                              int capacity) {
    ColliderShape query;
    query.Box = box;
    return Overlap(
        WorldOf(flat), box, filter, [&](const ColliderShape& s) { return ShapesOverlap(query, s, flat); },
        results, capacity);
}

int PhysicsSystem::OverlapBox2D(Vector2 center, Vector2 size, float angle, const QueryFilter& filter,
                                Collider** results, int capacity) {
    const Vector2 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    // Whole turns such as 720 come out as 0 and take the plain box path, without rounding from
    // sine and cosine. An angle that gives NaN counts as unturned.
    const float turn = Mathf::Repeat(angle, 360.0f);
    if (turn == 0 || std::isnan(turn)) {
        return OverlapBox(true, Bounds({center.x, center.y, 0}, {half.x * 2, half.y * 2, 0}), filter, results,
                          capacity);
    }
    // A turned box against axis-aligned ones: separating axes are the four box sides.
    const float c = std::cos(turn * Mathf::Deg2Rad), s = std::sin(turn * Mathf::Deg2Rad);
    const Vector2 u{c, s}, v{-s, c};
    // Half size of the upright box around the turned one: half (3, 1) at 90 degrees gives (1, 3).
    const Vector2 reach{half.x * std::fabs(c) + half.y * std::fabs(s),
                        half.x * std::fabs(s) + half.y * std::fabs(c)};
    auto test = [&](const ColliderShape& shape) {
        const Vector2 bc = shape.Box.Center.XY(), bh = shape.Box.Extents.XY();
        const Vector2 gap = bc - center;
        if (!(std::fabs(gap.x) < reach.x + bh.x && std::fabs(gap.y) < reach.y + bh.y)) return false;
        // On its own axes the turned box reaches exactly half.x or half.y. Without this step the
        // corners of the upright box would count: a 2 by 2 box at 45 degrees reaches 1.41 on x and
        // y, yet a tiny box at (1.3, 1.3) lies 1.84 out along u, beyond its half of 1.
        for (const Vector2& axis : {u, v}) {
            float mine = axis == u ? half.x : half.y;
            float theirs = bh.x * std::fabs(axis.x) + bh.y * std::fabs(axis.y);
            if (!(std::fabs(Vector2::Dot(gap, axis)) < mine + theirs)) return false;
        }
        return true;
    };
    return Overlap(WorldOf(true), Bounds({center.x, center.y, 0}, {reach.x * 2, reach.y * 2, 0}), filter,
                   test, results, capacity);
}

int PhysicsSystem::OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter,
                                 Collider** results, int capacity) {
    // Written this way round to turn away NaN together with negative radii.
    if (!(radius >= 0)) return 0;
    ColliderShape query;
    query.ShapeKind = ColliderShape::Kind::Sphere;
    query.SphereCenter = center;
    query.SphereRadius = radius;
    // The box just finds candidates. For radius 1, a box whose nearest corner is at (0.9, 0.9, 0)
    // is a candidate but no match, as 1.62 is not below 1.
    query.Box = Bounds(center, Vector3(radius, radius, radius) * 2);
    return Overlap(
        WorldOf(false), query.Box, filter,
        [&](const ColliderShape& s) { return ShapesOverlap(query, s, false); }, results, capacity);
}

int PhysicsSystem::OverlapPoint(bool flat, const Vector3& point, const QueryFilter& filter,
                                Collider** results, int capacity) {
    // An area of no size still works, since both Touches and ShapeContains count borders.
    return Overlap(
        WorldOf(flat), Bounds(point, Vector3::Zero()), filter,
        [&](const ColliderShape& s) { return ShapeContains(s, point, flat); }, results, capacity);
}

// Includes broken shapes, and makes no sync.
int PhysicsSystem::ColliderCount(bool flat) const {
    return worlds[flat ? 1 : 0]->live;
}

// As of the last step, less the contacts that Unregister has ended since.
int PhysicsSystem::ContactCount(bool flat) const {
    return static_cast<int>(worlds[flat ? 1 : 0]->pairs.size());
}

}  // namespace engine
