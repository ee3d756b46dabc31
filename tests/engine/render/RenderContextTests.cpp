/*
 * Compares two ways of filling a DrawList: AddShape called once per shape, and AddShapes with a
 * LocalShapes that is kept between draws. Both get the same transform, look and flips, and
 * ExpectSame then requires equal commands, vertices and indices. The kept object is carried from
 * case to case, so the order of the cases is part of the test.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/render/RenderContext.h"

using namespace engine;

namespace {

// A turned and scaled transform, so that mapping mistakes show.
LocalToPixel Transform(float scale) {
    LocalToPixel t;
    t.Origin = {320, 240, 7};
    // The axes stay perpendicular and equally long: scale 100 gives (100, 25) and (-25, 100), a
    // turn with a uniform scale.
    t.AxisX = {scale, scale * 0.25f, 0};
    t.AxisY = {-scale * 0.25f, scale, 0};
    return t;
}

// Mixes filled, outlined, rotated, partly filled and open shapes. The point (0.5, 0.4) dents the
// polygon, so it is concave. The test below changes entries 0 and 4 by index, so keep the first
// rect and the polygon in those places.
std::vector<Shape> Look() {
    Shape half = Shape::Circle({0.5f, 0}, 0.4f, Color::Blue());
    half.FillAmount = 0.5f;
    return {
        Shape::Rect({0, 0}, {1, 2}, Color::Red()).WithOutline(Color::Black(), 0.1f),
        Shape::Rect({0.2f, 0.1f}, {0.5f, 0.5f}, Color::Green()).WithRotation(30),
        Shape::RoundedRect({-0.3f, 0.4f}, {0.8f, 0.6f}, 0.2f, Color::White()),
        half,
        Shape::Polygon({{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.4f}, {0, 1}}, Color::Red()),
        Shape::Line({{0, 0}, {1, 1}, {2, 0}}, 0.05f, Color::Black()),
        Shape::Circle({0, 0}, 0.3f, Color::Green()).Unfilled().WithOutline(Color::Red(), 0.05f),
    };
}

// One draw of the same shapes. The name labels failures, and the name "moved" also selects a
// different origin in the loop.
struct Case {
    const char* name;
    float scale;
    bool flipX, flipY;
    RenderLook look;
};

// This helper and the two below each start from a default RenderLook and change one effect, so a
// mismatch points at that effect.
RenderLook Tinted() {
    RenderLook look;
    look.Tint = Color(0.5f, 1, 1, 0.5f);
    return look;
}
RenderLook Cut() {
    RenderLook look;
    look.HasCut = true;
    look.Cut = 0.3f;
    return look;
}
RenderLook Flash() {
    RenderLook look;
    look.Flash = true;
    look.FlashColor = Color::Red();
    return look;
}

void ExpectSame(const DrawList& a, const DrawList& b, const char* name) {
    // A failed ASSERT leaves this helper, which keeps the loop from indexing past the end of the
    // shorter list; the calling test goes on to its next case.
    ASSERT_EQ(a.Commands.size(), b.Commands.size()) << name;
    for (size_t i = 0; i < a.Commands.size(); ++i) {
        const DrawCommand &x = a.Commands[i], &y = b.Commands[i];
        EXPECT_EQ(x.Source, y.Source) << name << " " << i;
        EXPECT_EQ(x.Shape, y.Shape) << name << " " << i;
        EXPECT_EQ(x.Tint, y.Tint) << name << " " << i;
        EXPECT_EQ(x.Z, y.Z) << name << " " << i;
        EXPECT_EQ(x.FirstVertex, y.FirstVertex) << name << " " << i;
        EXPECT_EQ(x.VertexCount, y.VertexCount) << name << " " << i;
        EXPECT_EQ(x.FirstIndex, y.FirstIndex) << name << " " << i;
        EXPECT_EQ(x.IndexCount, y.IndexCount) << name << " " << i;
    }
    ASSERT_EQ(a.Vertices.size(), b.Vertices.size()) << name;
    for (size_t i = 0; i < a.Vertices.size(); ++i) {
        // Compared with EXPECT_EQ and no tolerance, so both paths have to arrive at equal values,
        // not merely close ones.
        EXPECT_EQ(a.Vertices[i].Position, b.Vertices[i].Position) << name << " " << i;
        EXPECT_EQ(a.Vertices[i].Z, b.Vertices[i].Z) << name << " " << i;
        EXPECT_EQ(a.Vertices[i].Tint, b.Vertices[i].Tint) << name << " " << i;
    }
    EXPECT_EQ(a.Indices, b.Indices) << name;
}

// The kept geometry writes what the shapes written one by one write, and is made again whenever
// what it depends on changes: drawing one look through every case in turn with a single kept
// geometry, each case against a fresh shape-by-shape draw.
TEST(RenderContextTest, KeptShapesDrawWhatTheShapesDrawOneByOne) {
    // Each row matters by how it differs from the one before: "again" changes nothing, "moved"
    // only the origin, "cut" only the look, while "whole again" drops the flips and the cut
    // together. Reordering rows changes which transitions are covered.
    const Case cases[] = {
        {"plain", 100, false, false, RenderLook{}},
        {"again", 100, false, false, RenderLook{}},
        {"moved", 100, false, false, RenderLook{}},
        {"a little larger", 101, false, false, RenderLook{}},
        {"smaller", 40, false, false, RenderLook{}},
        {"tinted", 100, false, false, Tinted()},
        {"flash", 100, false, false, Flash()},
        {"larger", 300, false, false, RenderLook{}},
        {"mirrored", 300, true, false, RenderLook{}},
        {"upside down", 300, true, true, RenderLook{}},
        {"cut", 300, true, true, Cut()},
        {"whole again", 300, false, false, RenderLook{}},
    };
    std::vector<Shape> shapes = Look();
    // Declared outside the loop so that it carries geometry from one case into the next; the draw
    // lists are new each time.
    LocalShapes kept;
    for (const Case& c : cases) {
        LocalToPixel t = Transform(c.scale);
        if (std::string_view(c.name) == "moved") t.Origin = {10, -5, 3};
        DrawList expected, drawn;
        // A shape before, so that the indices must count from the list's own vertices.
        RenderContext one(expected, t, c.look, 1, 2, 3);
        one.AddShape(Shape::Rect({0, 0}, {1, 1}, Color::White()));
        RenderContext kept1(drawn, t, c.look, 1, 2, 3);
        kept1.AddShape(Shape::Rect({0, 0}, {1, 1}, Color::White()));
        for (const Shape& s : shapes)
            one.AddShape(s, c.flipX, c.flipY);
        kept1.AddShapes(shapes, c.flipX, c.flipY, kept);
        ExpectSame(expected, drawn, c.name);
    }

    // Changed in place, as through a kept reference: seen at the next draw.
    shapes[0].Size = {3, 3};
    // Entry 4 is the polygon, which grows from five points to six; its outline now runs from (0,
    // 1) through (-1, 0.5) back to (0, 0).
    shapes[4].Points.push_back({-1, 0.5f});
    DrawList expected, drawn;
    RenderContext one(expected, Transform(100), RenderLook{}, 1, 0, 0);
    for (const Shape& s : shapes)
        one.AddShape(s);
    // No shape is added beforehand here, so the kept geometry is also checked at the very start of
    // a list.
    RenderContext(drawn, Transform(100), RenderLook{}, 1, 0, 0).AddShapes(shapes, false, false, kept);
    ExpectSame(expected, drawn, "changed");
}

}  // namespace
