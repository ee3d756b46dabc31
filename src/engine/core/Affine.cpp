#include "engine/core/Affine.h"

#include <algorithm>
#include <cmath>

namespace engine {

Affine Affine::FromTRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    // The matrix of v + 2w(u x v) + 2u x (u x v), which is what Quaternion * Vector3 computes, so
    // that the result agrees with the object's own transform even for a quaternion that is not unit.
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float uu = x * x + y * y + z * z;
    const float d = 1 - 2 * uu;
    const float r[3][3] = {{d + 2 * x * x, 2 * (x * y - w * z), 2 * (x * z + w * y)},
                           {2 * (x * y + w * z), d + 2 * y * y, 2 * (y * z - w * x)},
                           {2 * (x * z - w * y), 2 * (y * z + w * x), d + 2 * z * z}};
    Affine a;
    const float sc[3] = {s.x, s.y, s.z};
    const float tr[3] = {t.x, t.y, t.z};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            a.M[row][col] = r[row][col] * sc[col];
        a.M[row][3] = tr[row];
    }
    return a;
}

Affine Affine::operator*(const Affine& o) const {
    Affine r;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            float v = M[row][0] * o.M[0][col] + M[row][1] * o.M[1][col] + M[row][2] * o.M[2][col];
            r.M[row][col] = col == 3 ? v + M[row][3] : v;
        }
    }
    return r;
}

Vector3 Affine::TransformPoint(const Vector3& p) const {
    return {M[0][0] * p.x + M[0][1] * p.y + M[0][2] * p.z + M[0][3],
            M[1][0] * p.x + M[1][1] * p.y + M[1][2] * p.z + M[1][3],
            M[2][0] * p.x + M[2][1] * p.y + M[2][2] * p.z + M[2][3]};
}

Vector3 Affine::AbsExtents(const Vector3& h) const {
    auto row = [&](int i) {
        return std::fabs(M[i][0]) * h.x + std::fabs(M[i][1]) * h.y + std::fabs(M[i][2]) * h.z;
    };
    return {row(0), row(1), row(2)};
}

float Affine::MaxAxisScale() const {
    float best = 0;
    for (int col = 0; col < 3; ++col) {
        float sq = M[0][col] * M[0][col] + M[1][col] * M[1][col] + M[2][col] * M[2][col];
        best = std::max(best, sq);
    }
    return std::sqrt(best);
}

}  // namespace engine
