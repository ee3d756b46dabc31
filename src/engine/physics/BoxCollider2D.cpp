/*
 * Supplies the settings key of a 2D box and its flat box in world space.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/Affine.h"

namespace engine {

Collider::ShapeKey BoxCollider2D::Key() const {
    return {Offset.x, Offset.y, Size.x, Size.y, 0, 0, 2};
}

ColliderShape BoxCollider2D::ShapeIn(const Affine& world) const {
    ColliderShape s;
    Vector3 half{std::fabs(Size.x) * 0.5f, std::fabs(Size.y) * 0.5f, 0};
    Vector3 center = world.TransformPoint({Offset.x, Offset.y, 0});
    Vector3 extents = world.AbsExtents(half);
    // Flat: no depth, at the object's own z.
    s.Box.Center = {center.x, center.y, world.Translation().z};
    // An object tilted out of the x-y plane could give extents.z a depth, so it is left out.
    s.Box.Extents = {extents.x, extents.y, 0};
    return s;
}

}  // namespace engine
