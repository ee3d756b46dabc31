#pragma once
// A half-line in world space: where it starts and where it points (unit length).

#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vector3 Origin;
    Vector3 Direction{0, 0, 1};

    Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction)
        : Origin(origin), Direction(direction.Normalized()) {}
    Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

}  // namespace engine
