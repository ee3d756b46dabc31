/*
 * Static front for the 3D queries of the PhysicsSystem. The queries pack their layer mask and
 * trigger choice into a filter, pass it on with the flat flag off where one is asked for, and
 * rewrite raw ray hits as RaycastHit values. No collider data is kept here: the system brings its
 * colliders up to date before it searches and returns results already sorted and cut to capacity.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <vector>

#include "engine/physics/PhysicsSystem.h"

namespace engine {

Vector3 Physics::Gravity{0, -9.81f, 0};
bool Physics::QueriesHitTriggers = true;

namespace {
// UseGlobal is resolved at the time of the call, so a change of QueriesHitTriggers counts from the
// next query on.
PhysicsSystem::QueryFilter Filter(int layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem::QueryFilter f;
    f.LayerMask = layerMask;
    f.HitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                        ? Physics::QueriesHitTriggers
                        : triggers == QueryTriggerInteraction::Collide;
    return f;
}

// Distance is measured along the unit direction, so the direction is normalized here too:
// direction (0, 0, 5) with Distance 3 gives origin + (0, 0, 3).
RaycastHit ToHit(const PhysicsSystem::RayHit& h, const Vector3& origin, const Vector3& direction) {
    RaycastHit hit;
    hit.Collider = h.Collider;
    hit.Distance = h.Distance;
    hit.Normal = h.Normal;
    hit.Point = origin + direction.Normalized() * h.Distance;
    return hit;
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem::RayHit h;
    if (PhysicsSystem::Get().Raycast(false, origin, direction, maxDistance, Filter(layerMask, triggers), &h,
                                     1) == 0) {
        // Clears what an earlier cast may have left in the caller's hit.
        hit = {};
        return false;
    }
    hit = ToHit(h, origin, direction);
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, RaycastHit* results,
                             int capacity, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    if (!results || capacity <= 0) return 0;
    auto& system = PhysicsSystem::Get();
    // More hits than colliders cannot come, so the scratch stays small whatever capacity says.
    static std::vector<PhysicsSystem::RayHit> scratch;
    // At least one element, as the system returns early on a capacity of 0. The buffer is shared
    // between calls, so they must come one at a time.
    scratch.resize(static_cast<size_t>(std::max(1, std::min(capacity, system.ColliderCount(false)))));
    int n = system.Raycast(false, origin, direction, maxDistance, Filter(layerMask, triggers), scratch.data(),
                           static_cast<int>(scratch.size()));
    for (int i = 0; i < n; ++i)
        results[i] = ToHit(scratch[i], origin, direction);
    return n;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int capacity,
                                   int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsSystem::Get().OverlapSphere(center, radius, Filter(layerMask, triggers), results, capacity);
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, Collider** results,
                                int capacity, int layerMask, QueryTriggerInteraction triggers) {
    // Bounds takes the full size, hence the doubling; a negative half extent means the same box as
    // a positive one.
    Bounds box(center,
               Vector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)) * 2);
    return PhysicsSystem::Get().OverlapBox(false, box, Filter(layerMask, triggers), results, capacity);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    // Room for one is enough, as just the count matters.
    Collider* any = nullptr;
    return OverlapSphereNonAlloc(center, radius, &any, 1, layerMask, triggers) > 0;
}

void Physics::SyncTransforms() {
    PhysicsSystem::Get().SyncTransforms();
}

}  // namespace engine
