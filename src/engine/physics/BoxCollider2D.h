#pragma once
// A 2D box in the object's local x-y plane.

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 Offset;
    Vector2 Size = Vector2::One();

protected:
    ShapeKey Key() const override;
    ColliderShape ShapeIn(const Affine& world) const override;
};

}  // namespace engine
