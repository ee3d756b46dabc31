/*
 * Checks an axis-aligned 3D box and a 2D rectangle against answers worked out by hand. The 3D
 * tests share one constant box and run tables of cases through it, so the expected numbers follow
 * from its corners (0, 0, 0) and (2, 4, 6). The two shapes treat their borders differently: the
 * box counts its whole surface as inside, while the rectangle leaves out its maximum edges.
 */
#include "engine/core/Bounds.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A 2 x 4 x 6 box from (0, 0, 0) to (2, 4, 6).
const Bounds box({1, 2, 3}, {2, 4, 6});

TEST(BoundsTest, ContainsIntersectsAndDistance) {
    EXPECT_EQ(box.Min(), Vector3(0, 0, 0));
    EXPECT_EQ(box.Max(), Vector3(2, 4, 6));
    EXPECT_EQ(Bounds::FromMinMax({0, 0, 0}, {2, 4, 6}), box);

    struct Case {
        Vector3 point;
        bool inside;
        Vector3 closest;
        float sqrDistance;
    };
    const Case cases[] = {
        {{1, 2, 3}, true, {1, 2, 3}, 0},
        {{2, 4, 6}, true, {2, 4, 6}, 0},  // corner
        {{3, 2, 3}, false, {2, 2, 3}, 1},
        {{-1, -2, 8}, false, {0, 0, 6}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.point));
        EXPECT_EQ(box.Contains(c.point), c.inside);
        EXPECT_EQ(box.ClosestPoint(c.point), c.closest);
        // The squared gaps per axis are added: (-1, -2, 8) has its closest point at (0, 0, 6), so
        // 1 + 4 + 4 = 9.
        EXPECT_FLOAT_EQ(box.SqrDistance(c.point), c.sqrDistance);
    }

    EXPECT_TRUE(box.Intersects(Bounds::FromMinMax({2, 4, 6}, {3, 5, 7})));  // touching corners
    // A gap on one axis is enough to separate boxes: x starts at 2.1, past 2, though y and z
    // overlap.
    EXPECT_FALSE(box.Intersects(Bounds::FromMinMax({2.1f, 0, 0}, {3, 1, 1})));
    EXPECT_TRUE(box.Intersects(Bounds({1, 2, 3}, {0.1f, 0.1f, 0.1f})));  // inside

    Bounds grown = box;
    grown.Encapsulate(Vector3(-1, 5, 3));
    EXPECT_EQ(grown, Bounds::FromMinMax({-1, 0, 0}, {2, 5, 6}));
    grown.Encapsulate(Bounds::FromMinMax({0, 0, -2}, {1, 1, 1}));
    EXPECT_EQ(grown, Bounds::FromMinMax({-1, 0, -2}, {2, 5, 6}));
    // The amount is the total growth per axis, so 2 moves each face by 1: x goes from -1..2 to
    // -2..3.
    grown.Expand(2);
    EXPECT_EQ(grown, Bounds::FromMinMax({-2, -1, -3}, {3, 6, 7}));
}

TEST(BoundsTest, IntersectRay) {
    struct Case {
        const char* name;
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    const Case cases[] = {
        {"straight in", {-3, 2, 3}, {1, 0, 0}, true, 3},
        {"long direction", {-3, 2, 3}, {10, 0, 0}, true, 3},
        {"diagonal", {-1, -1, 3}, {1, 1, 0}, true, 1.41421356f},
        {"from inside", {1, 1, 1}, {0, -1, 0}, true, 0},
        {"pointing away", {-3, 2, 3}, {-1, 0, 0}, false, 0},
        {"parallel outside", {-3, 5, 3}, {1, 0, 0}, false, 0},
        {"passing by", {-3, 2, 3}, {1, 5, 0}, false, 0},
        {"zero direction", {1, 1, 1}, {0, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float distance = -1;
        EXPECT_EQ(box.IntersectRay(c.origin, c.direction, distance), c.hit);
        if (c.hit) {
            // Distance is measured in world units whatever the length of the direction, so (1, 0,
            // 0) and (10, 0, 0) both give 3. The diagonal ray meets the box at (0, 0, 3), which is
            // sqrt(2) away.
            EXPECT_NEAR(distance, c.distance, 1e-5f);
        }
    }
}

TEST(RectTest, ContainsAndOverlaps) {
    const Rect r(10, 20, 30, 40);
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
    EXPECT_EQ(r.Center(), Vector2(25, 40));
    EXPECT_EQ(r.XMax(), 40);
    EXPECT_EQ(r.YMax(), 60);

    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
    // The minimum edges belong to the rectangle and the maximum edges do not, so x = 40 is already
    // outside.
    EXPECT_FALSE(r.Contains({40, 30}));
    EXPECT_FALSE(r.Contains({20, 60}));

    struct Case {
        Rect other;
        bool overlaps;
        bool touches;
    };
    const Case cases[] = {
        {{20, 30, 5, 5}, true, true},      // inside
        {{0, 0, 100, 100}, true, true},    // around
        {{40, 20, 10, 10}, false, true},   // shares the right edge
        {{40, 60, 10, 10}, false, true},   // shares a corner
        {{41, 20, 10, 10}, false, false},  // apart
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other.X << "," << c.other.Y;
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps);
        // With the flag set, a shared edge or corner counts as overlap too.
        EXPECT_EQ(r.Overlaps(c.other, true), c.touches);
    }
}

}  // namespace
}  // namespace engine
