/*
 * Builds shapes by setting the fields their kind uses and leaving the rest at their defaults, and
 * measures the box they cover. LocalExtents goes by Kind to choose which of those fields count.
 * ShapeCache joins these boxes to size its pictures.
 */
#include "engine/render/Shape.h"

#include <cmath>

namespace engine {

Shape Shape::Rect(Vector2 center, Vector2 size, const Color& fill) {
    Shape s;
    s.Kind = ShapeKind::Rectangle;
    s.Center = center;
    s.Size = size;
    s.Fill = fill;
    return s;
}

Shape Shape::RoundedRect(Vector2 center, Vector2 size, float cornerRadius, const Color& fill) {
    Shape s = Rect(center, size, fill);
    s.Kind = ShapeKind::RoundedRectangle;
    s.Radius = cornerRadius;
    return s;
}

Shape Shape::Circle(Vector2 center, float radius, const Color& fill) {
    Shape s;
    s.Kind = ShapeKind::Circle;
    s.Center = center;
    s.Radius = radius;
    // Circles are measured by Radius alone, but Size still takes part in equality and in
    // ShapeCache's hash.
    s.Size = {radius * 2, radius * 2};
    s.Fill = fill;
    return s;
}

Shape Shape::Polygon(std::vector<Vector2> points, const Color& fill) {
    Shape s;
    s.Kind = ShapeKind::Polygon;
    s.Points = std::move(points);
    s.Fill = fill;
    return s;
}

Shape Shape::Line(std::vector<Vector2> points, float width, const Color& color) {
    Shape s;
    s.Kind = ShapeKind::Line;
    s.Points = std::move(points);
    s.LineWidth = width;
    s.Fill = color;
    return s;
}

void Shape::LocalExtents(Vector2& min, Vector2& max) const {
    // An outline reaches half its width beyond the edge: 0.2 wide adds 0.1 on each side.
    float pad = OutlineWidth * 0.5f;
    switch (Kind) {
        case ShapeKind::Rectangle:
        case ShapeKind::RoundedRectangle: {
            // A rotated rectangle: the box around its four corners.
            float c = 1, s = 0;
            if (Rotation != 0) {
                c = std::fabs(std::cos(Rotation * Mathf::Deg2Rad));
                s = std::fabs(std::sin(Rotation * Mathf::Deg2Rad));
            }
            // Absolute cosine and sine give the half extents at any angle: a 4 by 2 rectangle
            // turned 90 degrees gets hx 1 and hy 2.
            float hx = (Size.x * c + Size.y * s) * 0.5f, hy = (Size.x * s + Size.y * c) * 0.5f;
            min = {Center.x - hx - pad, Center.y - hy - pad};
            max = {Center.x + hx + pad, Center.y + hy + pad};
            return;
        }
        case ShapeKind::Circle:
            min = {Center.x - Radius - pad, Center.y - Radius - pad};
            max = {Center.x + Radius + pad, Center.y + Radius + pad};
            return;
        case ShapeKind::Polygon:
        case ShapeKind::Line: {
            // Without points there is no Points[0] to start from, so the box shrinks to Center,
            // unpadded.
            if (Points.empty()) {
                min = max = Center;
                return;
            }
            if (Kind == ShapeKind::Line) pad = std::max(pad, LineWidth * 0.5f);
            // Starting at the first point, not at zero, keeps the origin out of the box of a shape
            // lying away from it.
            min = max = Points[0];
            for (const auto& p : Points) {
                min = {std::min(min.x, p.x), std::min(min.y, p.y)};
                max = {std::max(max.x, p.x), std::max(max.y, p.y)};
            }
            min -= Vector2{pad, pad};
            max += Vector2{pad, pad};
            return;
        }
    }
}

}  // namespace engine
