#pragma once
// Axis-aligned boxes: Bounds in 3D (centre and half-extents) and Rect in 2D (corner and size).

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vector3 Center;
    Vector3 Extents;  // half the size on each axis

    constexpr Bounds() = default;
    // Note: the second argument is the full size, not the extents.
    constexpr Bounds(const Vector3& center, const Vector3& size) : Center(center), Extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& min, const Vector3& max);

    constexpr Vector3 Size() const { return Extents * 2.0f; }
    constexpr Vector3 Min() const { return Center - Extents; }
    constexpr Vector3 Max() const { return Center + Extents; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    // Points on the faces count as inside; boxes that only touch intersect.
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    // Grows the box just enough to hold the point or the other box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    void Expand(float amount);  // adds amount to the size on every axis
    // The point itself when inside.
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;  // 0 inside
    // Distance along the ray (direction need not be normalized) to where it enters the box;
    // 0 when the origin is inside. False when the ray misses or the direction is zero.
    bool IntersectRay(const Vector3& origin, const Vector3& direction, float& distance) const;

    constexpr bool operator==(const Bounds&) const = default;
};

// Width and height are expected not to be negative.
struct Rect {
    float X = 0, Y = 0, Width = 0, Height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : X(x), Y(y), Width(width), Height(height) {}
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float XMin() const { return X; }
    constexpr float XMax() const { return X + Width; }
    constexpr float YMin() const { return Y; }
    constexpr float YMax() const { return Y + Height; }
    constexpr Vector2 Position() const { return {X, Y}; }
    constexpr Vector2 Size() const { return {Width, Height}; }
    constexpr Vector2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }

    // The lower edges belong to the rectangle, the upper ones do not, so neighbours share no point.
    bool Contains(Vector2 point) const;
    // Overlapping area is needed unless touchingCounts, when shared edges and corners are enough.
    bool Overlaps(const Rect& other, bool touchingCounts = false) const;

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
