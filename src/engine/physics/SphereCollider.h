#pragma once
// A 3D sphere in the object's local space. Queries and contacts use the true sphere; its radius grows
// with the largest axis of the object's scale, so a squashed object still gets a round collider.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 Center;
    float Radius = 0.5f;

    bool Is2D() const override { return false; }

protected:
    ShapeKey Key() const override;
    ColliderShape ShapeIn(const Affine& world) const override;
};

}  // namespace engine
