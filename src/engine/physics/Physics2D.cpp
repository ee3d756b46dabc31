/*
 * Answers 2D queries by passing them to the flat world of the PhysicsSystem and rewriting its ray
 * hits as RaycastHit2D. Mask and global trigger setting go into a filter that is made anew for
 * each query, with no per-call trigger choice as in 3D. The overlap calls that return one collider
 * run their NonAlloc version with room for one, which yields the match registered first.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <vector>

#include "engine/physics/PhysicsSystem.h"

namespace engine {

Vector2 Physics2D::Gravity{0, -9.81f};
bool Physics2D::QueriesHitTriggers = true;

namespace {
PhysicsSystem::QueryFilter Filter(int layerMask) {
    PhysicsSystem::QueryFilter f;
    f.LayerMask = layerMask;
    f.HitTriggers = Physics2D::QueriesHitTriggers;
    return f;
}

RaycastHit2D ToHit(const PhysicsSystem::RayHit& h, Vector2 origin, Vector2 direction, float distance) {
    RaycastHit2D hit;
    hit.Collider = h.Collider;
    hit.Distance = h.Distance;
    hit.Normal = h.Normal.XY();
    hit.Point = origin + direction.Normalized() * h.Distance;
    // An endless cast or one of length 0 has no usable fraction and reports 0; a hit at 3 on a
    // cast of 12 gives 0.25.
    hit.Fraction = std::isfinite(distance) && distance > 0 ? h.Distance / distance : 0;
    return hit;
}
}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    PhysicsSystem::RayHit h;
    if (PhysicsSystem::Get().Raycast(true, origin, direction, distance, Filter(layerMask), &h, 1) == 0)
        return {};
    return ToHit(h, origin, direction, distance);
}

int Physics2D::RaycastNonAlloc(Vector2 origin, Vector2 direction, RaycastHit2D* results, int capacity,
                               float distance, int layerMask) {
    if (!results || capacity <= 0) return 0;
    auto& system = PhysicsSystem::Get();
    // More hits than colliders cannot come, so the scratch stays small whatever capacity says.
    static std::vector<PhysicsSystem::RayHit> scratch;
    // With capacity 100 and 7 colliders, 7 elements do. The buffer is shared between calls, so
    // they must come one at a time.
    scratch.resize(static_cast<size_t>(std::max(1, std::min(capacity, system.ColliderCount(true)))));
    int n = system.Raycast(true, origin, direction, distance, Filter(layerMask), scratch.data(),
                           static_cast<int>(scratch.size()));
    for (int i = 0; i < n; ++i)
        results[i] = ToHit(scratch[i], origin, direction, distance);
    return n;
}

Collider* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask) {
    // Stays null when nothing is written, so the count can be ignored.
    Collider* first = nullptr;
    OverlapBoxNonAlloc(point, size, angle, &first, 1, layerMask);
    return first;
}

int Physics2D::OverlapBoxNonAlloc(Vector2 point, Vector2 size, float angle, Collider** results, int capacity,
                                  int layerMask) {
    return PhysicsSystem::Get().OverlapBox2D(point, size, angle, Filter(layerMask), results, capacity);
}

Collider* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    // Null unless a collider contains the point.
    Collider* first = nullptr;
    OverlapPointNonAlloc(point, &first, 1, layerMask);
    return first;
}

int Physics2D::OverlapPointNonAlloc(Vector2 point, Collider** results, int capacity, int layerMask) {
    return PhysicsSystem::Get().OverlapPoint(true, point, Filter(layerMask), results, capacity);
}

void Physics2D::SyncTransforms() {
    PhysicsSystem::Get().SyncTransforms();
}

}  // namespace engine
