/*
 * Places a local sphere in the world, together with the cube that just encloses it.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Affine.h"

namespace engine {

Collider::ShapeKey SphereCollider::Key() const {
    return {Center.x, Center.y, Center.z, Radius, 0, 0, 1};
}

ColliderShape SphereCollider::ShapeIn(const Affine& world) const {
    ColliderShape s;
    s.ShapeKind = ColliderShape::Kind::Sphere;
    s.SphereCenter = world.TransformPoint(Center);
    // A negative radius counts as positive: -0.5 with a largest axis scale of 3 gives 1.5.
    s.SphereRadius = std::fabs(Radius) * world.MaxAxisScale();
    float r = s.SphereRadius;
    s.Box.Center = s.SphereCenter;
    s.Box.Extents = {r, r, r};
    return s;
}

}  // namespace engine
