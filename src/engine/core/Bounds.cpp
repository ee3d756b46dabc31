/*
 * Box arithmetic and hit tests for Bounds and Rect. Bounds stores a centre and half-extents, but
 * its tests work on the corners from Min and Max, and the growing methods write new corners back
 * through SetMinMax. A minimum above the maximum is not swapped: it gives negative extents, and
 * such a box contains no point.
 */
#include "engine/core/Bounds.h"

namespace engine {

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
}

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    Extents = (max - min) * 0.5f;
    Center = min + Extents;
}

bool Bounds::Contains(const Vector3& point) const {
    Vector3 lo = Min(), hi = Max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    Vector3 lo = Min(), hi = Max(), otherLo = other.Min(), otherHi = other.Max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
}

void Bounds::Expand(float amount) {
    // Half goes to the extents because they count twice in the size: a size of 4 expanded by 1
    // becomes 5, each face moving out by 0.5.
    Extents += Vector3(amount, amount, amount) * 0.5f;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    return Vector3::Max(Min(), Vector3::Min(point, Max()));
}

float Bounds::SqrDistance(const Vector3& point) const {
    return (ClosestPoint(point) - point).SqrMagnitude();
}

bool Bounds::IntersectRay(const Vector3& origin, const Vector3& direction, float& distance) const {
    // Normalizing makes the slab values below true distances. On a false return the caller's
    // distance is left untouched.
    Vector3 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0) return false;
    // Slab method: the ray is inside the box where it is inside all three pairs of planes.
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {dir.x, dir.y, dir.z};
    const Vector3 minV = Min(), maxV = Max();
    const float lo[3] = {minV.x, minV.y, minV.z};
    const float hi[3] = {maxV.x, maxV.y, maxV.z};
    float enter = -Mathf::Infinity, leave = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of planes never crosses them, so it only has to start
        // between them. Dividing by zero here could give NaN for an origin on a face.
        if (d[axis] == 0) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
            continue;
        }
        float t1 = (lo[axis] - o[axis]) / d[axis];
        float t2 = (hi[axis] - o[axis]) / d[axis];
        // min and max sort the two crossings, since a negative direction meets the high plane
        // first. From x = -5 towards +x, a box from -1 to 1 gives 4 and 6.
        enter = std::max(enter, std::min(t1, t2));
        leave = std::min(leave, std::max(t1, t2));
    }
    // Either the three intervals have no common part, or the box lies wholly behind the origin.
    if (leave < std::max(enter, 0.0f)) return false;
    distance = std::max(enter, 0.0f);
    return true;
}

bool Rect::Contains(Vector2 point) const {
    return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
}

bool Rect::Overlaps(const Rect& other, bool touchingCounts) const {
    if (touchingCounts) {
        return other.XMax() >= XMin() && other.XMin() <= XMax() && other.YMax() >= YMin() &&
               other.YMin() <= YMax();
    }
    return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
}

}  // namespace engine
