#pragma once
// A 3x4 affine transform. Objects keep their local-to-world transform as one (a product per
// hierarchy level); colliders take their local box into world space with it and get the exact
// axis-aligned box around the transformed box.

#include "engine/core/Math.h"

namespace engine {

struct Affine {
    // Rows of the linear part, with the translation in the last column.
    float M[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    // Translate * rotate * scale, the order Object::TransformPoint applies them in.
    static Affine FromTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

    Affine operator*(const Affine& o) const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 Translation() const { return {M[0][3], M[1][3], M[2][3]}; }
    // Half-size of the world box around a local box of half-size `half` (any rotation, scale or shear).
    Vector3 AbsExtents(const Vector3& half) const;
    // Length of the longest transformed unit axis: how much a sphere's radius grows.
    float MaxAxisScale() const;
};

}  // namespace engine
