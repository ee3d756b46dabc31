#pragma once
// 2D queries in the x-y plane (z ignored) against the 2D colliders that are enabled on objects active in
// the hierarchy. Layer masks have bit 1 << layer set for each layer to see (-1: all). Results go into
// the caller's buffer, never more than its capacity, nearest or first-registered first.
// A ray that starts inside a collider hits it at distance 0; a ray without direction returns the
// colliders that contain its origin. A collider without a body moved during a frame is seen where it
// went from the next frame or SyncTransforms on (see PhysicsSystem.h).

#include "engine/core/Math.h"

namespace engine {

class Collider;

struct RaycastHit2D {
    engine::Collider* Collider = nullptr;  // null when nothing was hit
    Vector2 Point;
    Vector2 Normal;  // of the side where the ray entered; against the ray when it started inside
    float Distance = 0;
    float Fraction = 0;  // Distance over the cast's distance (0 for an endless cast)

    explicit operator bool() const { return Collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int AllLayers = -1;
    // Acceleration of every dynamic 2D body, times its GravityScale.
    static Vector2 Gravity;
    // Whether queries see trigger colliders.
    static bool QueriesHitTriggers;

    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                int layerMask = AllLayers);
    // Every hit within distance, nearest first (ties: registration order); at most capacity written.
    static int RaycastNonAlloc(Vector2 origin, Vector2 direction, RaycastHit2D* results, int capacity,
                               float distance = Mathf::Infinity, int layerMask = AllLayers);
    // The first-registered collider overlapping the box turned by angle degrees (touching does not count).
    static Collider* OverlapBox(Vector2 point, Vector2 size, float angle = 0, int layerMask = AllLayers);
    static int OverlapBoxNonAlloc(Vector2 point, Vector2 size, float angle, Collider** results, int capacity,
                                  int layerMask = AllLayers);
    // The first-registered collider that contains the point (its edges included).
    static Collider* OverlapPoint(Vector2 point, int layerMask = AllLayers);
    static int OverlapPointNonAlloc(Vector2 point, Collider** results, int capacity,
                                    int layerMask = AllLayers);
    // Brings every collider in line with its transform now (queries do this on their own).
    static void SyncTransforms();
};

}  // namespace engine
