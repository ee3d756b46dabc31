#pragma once
// One flat shape of a sprite, in the sprite's local space (units, y up): the game has no art
// files, so its looks are built from these.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class ShapeKind { Rectangle, RoundedRectangle, Circle, Polygon, Line };

struct Shape {
    ShapeKind Kind = ShapeKind::Rectangle;
    Vector2 Center;       // rectangles and circles
    Vector2 Size{1, 1};   // rectangles: full width and height
    float Radius = 0.5f;  // circles: radius; rounded rectangles: corner radius
    float Rotation = 0;   // degrees about the centre, counter-clockwise (rectangles)
    // Polygon corners in order (convex or not, not self-intersecting), or the points of a line.
    std::vector<Vector2> Points;
    float LineWidth = 0.1f;  // lines
    bool Filled = true;
    Color Fill = Color::White();
    float OutlineWidth = 0;  // 0: no outline
    Color Outline = Color::Black();
    // Circles: the part of the turn that is filled, from the top clockwise (1 = whole disc).
    float FillAmount = 1;

    static Shape Rect(Vector2 center, Vector2 size, const Color& fill);
    static Shape RoundedRect(Vector2 center, Vector2 size, float cornerRadius, const Color& fill);
    static Shape Circle(Vector2 center, float radius, const Color& fill);
    static Shape Polygon(std::vector<Vector2> points, const Color& fill);
    static Shape Line(std::vector<Vector2> points, float width, const Color& color);

    Shape& WithOutline(const Color& color, float width) {
        Outline = color;
        OutlineWidth = width;
        return *this;
    }
    Shape& WithRotation(float degrees) {
        Rotation = degrees;
        return *this;
    }
    Shape& Unfilled() {
        Filled = false;
        return *this;
    }

    bool operator==(const Shape&) const = default;

    // Smallest local box around the shape and its outline: min and max corners.
    void LocalExtents(Vector2& min, Vector2& max) const;
};

}  // namespace engine
