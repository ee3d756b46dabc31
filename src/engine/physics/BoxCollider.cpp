/*
 * Supplies the settings key of a 3D box and its axis-aligned box in world space.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Affine.h"

namespace engine {

Collider::ShapeKey BoxCollider::Key() const {
    return {Center.x, Center.y, Center.z, Size.x, Size.y, Size.z, 0};
}

ColliderShape BoxCollider::ShapeIn(const Affine& world) const {
    ColliderShape s;
    // A Size of -2 gives the same half, 1, as a Size of 2.
    Vector3 half{std::fabs(Size.x) * 0.5f, std::fabs(Size.y) * 0.5f, std::fabs(Size.z) * 0.5f};
    s.Box.Center = world.TransformPoint(Center);
    s.Box.Extents = world.AbsExtents(half);
    return s;
}

}  // namespace engine
