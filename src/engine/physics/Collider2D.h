#pragma once
// Base of the 2D colliders, so that game code can ask an object for "its 2D collider" of any shape.
// 2D colliders live in the x-y plane: 2D queries and contacts ignore z.

#include "engine/physics/Collider.h"

namespace engine {

class Collider2D : public Collider {
public:
    bool Is2D() const final { return true; }
};

}  // namespace engine
