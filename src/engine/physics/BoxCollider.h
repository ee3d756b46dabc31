#pragma once
// A 3D box in the object's local space.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 Center;
    Vector3 Size = Vector3::One();

    bool Is2D() const override { return false; }

protected:
    ShapeKey Key() const override;
    ColliderShape ShapeIn(const Affine& world) const override;
};

}  // namespace engine
