#pragma once
// The engine's physics: keeps the table of live colliders and bodies, moves the bodies and works out the
// trigger contacts at each physics step, and answers the queries behind Physics and Physics2D.
//
// Contacts: a pair of enabled colliders on active objects, both 2D or both 3D, at least one a trigger
// and at least one attached to a body that moves (a kinematic body counts, a static 2D body does not),
// not both on the same body, whose shapes overlap with a positive volume (2D: area) — boxes that only
// touch are not in contact. Every physics step, pairs that stopped overlapping end, then new pairs begin,
// each in the order the colliders registered. Both go to every active and enabled component of each
// collider's object, and of its body's object when the body sits on a parent. A collider switched off,
// deactivated or destroyed ends its pairs at once: the other side hears of it, and so does its own
// object while it is still alive. Each side hears of an end only after it heard of the beginning.
//
// Collider shapes follow their transforms and settings. Each collider watches its object's transform,
// so the system knows which objects moved; the settings are public fields, so it compares them with
// what it saw. Both are looked at:
//  - every collider, once a frame: at the frame's first physics step, or at its first query if that
//    comes earlier (or when no step runs, at time scale 0);
//  - colliders attached to bodies, at every step (after the bodies moved) and at the first query after
//    a step;
//  - colliders registered since the last full look, at every query (so a collider configured right
//    after AddComponent is seen as configured).
// So a collider without a body that is moved during a frame is seen where it went from the next frame
// on, as with the transform syncing of engines that sync before the simulation step. SyncTransforms,
// or AutoSyncTransforms for every query, brings every collider up to date at once.

#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/loop/EngineSystem.h"

namespace engine {

class Collider;
class Engine;
class Object;
class PhysicsBody;

class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The engine's physics system, added on the first call.
    static PhysicsSystem& Install(Engine& engine);
    // The current engine's physics system (installed on demand).
    static PhysicsSystem& Get();

    void OnFrameStart() override;
    void OnPhysicsStep() override;

    // Which colliders a query sees.
    struct QueryFilter {
        int LayerMask = -1;  // bit 1 << layer of the collider's object; -1 for every layer
        bool HitTriggers = true;
    };
    struct RayHit {
        engine::Collider* Collider = nullptr;
        float Distance = 0;
        Vector3 Normal;
    };

    // Ray casts, nearest first (ties in registration order); at most capacity hits are written.
    // 3D: a ray starting inside a collider does not see it. 2D (x-y only): it hits it at distance 0, and
    // a direction without length gives the colliders that contain the origin. Direction is normalized.
    int Raycast(bool flat, const Vector3& origin, const Vector3& direction, float maxDistance,
                const QueryFilter& filter, RayHit* results, int capacity);
    // Colliders whose shape overlaps the box with a positive volume (2D: area; z ignored), in
    // registration order; at most capacity written.
    int OverlapBox(bool flat, const Bounds& box, const QueryFilter& filter, Collider** results, int capacity);
    // The 2D box turned by angle degrees about its centre.
    int OverlapBox2D(Vector2 center, Vector2 size, float angle, const QueryFilter& filter, Collider** results,
                     int capacity);
    // 3D colliders closer to the centre than the radius.
    int OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter, Collider** results,
                      int capacity);
    // Colliders that contain the point (their faces included).
    int OverlapPoint(bool flat, const Vector3& point, const QueryFilter& filter, Collider** results,
                     int capacity);

    // Refreshes every collider's shape from its transform now.
    void SyncTransforms();
    // When set, every query refreshes every collider first (exact, but each query pays for it).
    bool AutoSyncTransforms = false;

    // Counts, for tests and tools.
    int ColliderCount(bool flat) const;
    int ContactCount(bool flat) const;

private:
    friend class Collider;
    friend class PhysicsBody;
    struct World;
    struct Side;
    struct Event;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Reparented(Collider& collider);
    void TransformChanged(Collider& collider);
    void Register(PhysicsBody& body);
    void Unregister(PhysicsBody& body);

    World& WorldOf(bool flat) { return *worlds[flat ? 1 : 0]; }
    void IntegrateBodies(float dt);
    void Sync(World& world);
    void QuickSync(World& world);
    void FreshSync(World& world);
    void SyncForQuery(World& world);
    bool Moved(const World& world, int slot) const;
    void AttachToNewBodies(World& world);
    void RebuildBodied(World& world);
    void Refresh(World& world, int slot);
    PhysicsBody* FindBody(const World& world, const Object& owner) const;
    void SetBody(World& world, int slot, PhysicsBody* body);
    void RecomputeExtent(World& world);
    void FindContacts(World& world, std::vector<Event>& ended, std::vector<Event>& began);
    void Dispatch(const Event& event);
    void Deliver(World& world, const Side& side, Collider& other, bool began, long long a, long long b);
    template <typename Test>
    int Overlap(World& world, const Bounds& area, const QueryFilter& filter, Test&& test, Collider** results,
                int capacity);

    std::unique_ptr<World> worlds[2];  // 3D, 2D
    long long nextSequence = 1;
};

}  // namespace engine
