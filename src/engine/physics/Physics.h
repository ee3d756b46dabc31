#pragma once
// 3D queries against the colliders that are enabled on objects active in the hierarchy. Layer masks
// have bit 1 << layer set for each layer to see (-1: all). Results go into the caller's buffer, never
// more than its capacity, nearest or first-registered first. Boxes are tested as their world
// axis-aligned boxes, spheres as true spheres. A ray that starts inside a collider does not see it.
// A collider without a body moved during a frame is seen where it went from the next frame or
// SyncTransforms on (see PhysicsSystem.h).

#include "engine/core/Math.h"

namespace engine {

class Collider;

enum class QueryTriggerInteraction {
    UseGlobal,  // as Physics::QueriesHitTriggers says
    Ignore,
    Collide,
};

struct RaycastHit {
    engine::Collider* Collider = nullptr;
    Vector3 Point;
    Vector3 Normal;  // of the face or sphere where the ray entered
    float Distance = 0;
};

class Physics {
public:
    static constexpr int AllLayers = -1;
    // Acceleration of every 3D body that uses gravity.
    static Vector3 Gravity;
    // Whether queries see triggers when they do not say.
    static bool QueriesHitTriggers;

    // The nearest hit within maxDistance (ties: the collider registered first).
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        int layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit within maxDistance, nearest first; returns how many were written (at most capacity).
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, RaycastHit* results,
                               int capacity, float maxDistance = Mathf::Infinity, int layerMask = AllLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders closer to the centre than radius (touching does not count), in registration order.
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int capacity,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders overlapping the axis-aligned box (touching does not count), in registration order.
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, Collider** results,
                                  int capacity, int layerMask = AllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Brings every collider in line with its transform now (queries do this on their own).
    static void SyncTransforms();
};

}  // namespace engine
