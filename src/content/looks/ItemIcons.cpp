/*
 * Builds the picture of a power-up as a list of shapes around the origin. ItemIcon puts down a
 * tile and appends the shapes that Drawing picks by the item's name, so the order in the list is
 * the order of painting, back to front. Boot and BombShapes supply the parts that several drawings
 * share. No state is kept: each call returns a fresh vector.
 */
#include "content/looks/ItemIcons.h"

#include <cmath>

#include "content/Palette.h"

namespace game {

namespace {

namespace palette = content::palette;
using engine::Color;
using engine::Shape;
using engine::Vector2;
using Shapes = std::vector<Shape>;

// The parts overlap so that no gap shows: the leg ends at y = -0.09, inside the foot (-0.2 to
// -0.04), and the sole runs from -0.195 down to -0.265.
Shapes Boot(const Color& leather, const Color& sole) {
    return {Shape::Rect({-0.06f, 0.06f}, {0.2f, 0.3f}, leather),
            Shape::RoundedRect({0.02f, -0.12f}, {0.38f, 0.16f}, 0.06f, leather),
            Shape::Rect({0.02f, -0.23f}, {0.42f, 0.07f}, sole)};
}

}  // namespace

// Outside the unnamed namespace because the mission icons call it too. The picture is not centred
// on the point: with r = 0.2 the body reaches 0.22 below it and the spark 0.29 above.
Shapes BombShapes(Vector2 at, float r) {
    return {Shape::Circle({at.x, at.y - r * 0.1f}, r, palette::Eye).WithOutline(palette::StoneDark, 0.02f),
            Shape::Circle({at.x - r * 0.35f, at.y + r * 0.2f}, r * 0.25f, palette::StoneLight),
            Shape::Rect({at.x + r * 0.5f, at.y + r * 0.95f}, {r * 0.25f, r * 0.55f}, palette::Sand)
                .WithRotation(-35),
            Shape::Circle({at.x + r * 0.75f, at.y + r * 1.2f}, r * 0.25f, palette::Fire)};
}

namespace {

// Names are matched exactly, case included; one that matches nothing falls through to the disc at
// the end. colour reaches only that disc and the parachute's canopy.
Shapes Drawing(std::string_view item, const Color& colour) {
    if (item == "Armor")
        return {
            Shape::Polygon({{-0.24f, 0.24f}, {0.24f, 0.24f}, {0.22f, -0.04f}, {0, -0.28f}, {-0.22f, -0.04f}},
                           palette::Metal)
                .WithOutline(palette::StoneDark, 0.03f),
            Shape::Rect({0, 0.02f}, {0.06f, 0.36f}, palette::Helmet),
            Shape::Rect({0, 0.08f}, {0.36f, 0.06f}, palette::Helmet)};
    if (item == "HardBoots") {
        Shapes boot = Boot(palette::Boots, palette::Metal);
        boot.push_back(Shape::Rect({0.02f, -0.29f}, {0.46f, 0.05f}, palette::SpikeDark));
        return boot;
    }
    if (item == "HeavyBoots") {
        Shapes boot = Boot(palette::StoneDark, palette::Eye);
        boot.push_back(Shape::Line({{-0.3f, -0.3f}, {-0.36f, -0.18f}}, 0.04f, palette::CoinShine));
        boot.push_back(Shape::Line({{0.3f, -0.3f}, {0.36f, -0.18f}}, 0.04f, palette::CoinShine));
        return boot;
    }
    // Handle and head share one angle, so they stay square to each other. The handle's upper end
    // falls near (0.06, 0.09), behind the head's centre at (0.04, 0.1).
    if (item == "FireWeapon")
        return {Shape::Circle({0.08f, 0.12f}, 0.2f, palette::Fire),
                Shape::Circle({0.08f, 0.16f}, 0.1f, palette::Lamp),
                Shape::Rect({-0.06f, -0.08f}, {0.07f, 0.42f}, palette::Boots).WithRotation(-35),
                Shape::RoundedRect({0.04f, 0.1f}, {0.34f, 0.14f}, 0.03f, palette::Metal).WithRotation(-35)};
    if (item == "Parachute")
        return {Shape::Polygon({{-0.3f, 0.04f}, {-0.22f, 0.22f}, {0, 0.3f}, {0.22f, 0.22f}, {0.3f, 0.04f}},
                               colour),
                Shape::Line({{-0.3f, 0.04f}, {0, -0.2f}, {0.3f, 0.04f}}, 0.025f, palette::Text),
                Shape::Line({{0, 0.04f}, {0, -0.2f}}, 0.025f, palette::Text),
                Shape::RoundedRect({0, -0.24f}, {0.12f, 0.1f}, 0.03f, palette::Overall)};
    if (item == "Chicken")
        return {Shape::Circle({0.02f, 0.25f}, 0.07f, palette::Danger),
                Shape::Circle({0, -0.02f}, 0.22f, palette::CoinShine),
                Shape::Polygon({{0.2f, 0.04f}, {0.32f, -0.01f}, {0.2f, -0.06f}}, palette::Helmet),
                Shape::Circle({0.09f, 0.06f}, 0.03f, palette::Eye)};
    if (item == "Fortune") {
        Shapes wheel{Shape::Circle({0, 0}, 0.29f, palette::CoinDark)};
        const Color slices[2] = {palette::Coin, palette::Danger};
        // Eight slices of 45 degrees close the circle, and the even number keeps two of one colour
        // from meeting where the last joins the first. Their corners lie at 0.25, so a rim of the
        // 0.29 disc still shows.
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * 45.0f * engine::Mathf::Deg2Rad;
            const float b = a + 45.0f * engine::Mathf::Deg2Rad;
            wheel.push_back(Shape::Polygon({{0, 0},
                                            {0.25f * std::cos(a), 0.25f * std::sin(a)},
                                            {0.25f * std::cos(b), 0.25f * std::sin(b)}},
                                           slices[i % 2]));
        }
        wheel.push_back(Shape::Circle({0, 0}, 0.05f, palette::Text));
        return wheel;
    }
    if (item == "CoinMagnet")
        return {Shape::Line({{-0.16f, 0.22f},
                             {-0.16f, -0.04f},
                             {-0.1f, -0.18f},
                             {0.1f, -0.18f},
                             {0.16f, -0.04f},
                             {0.16f, 0.22f}},
                            0.12f, palette::Danger),
                Shape::Rect({-0.16f, 0.22f}, {0.12f, 0.08f}, palette::Metal),
                Shape::Rect({0.16f, 0.22f}, {0.12f, 0.08f}, palette::Metal),
                Shape::Circle({0, 0.2f}, 0.06f, palette::Coin)};
    if (item == "BombX1") return BombShapes({-0.02f, -0.02f}, 0.2f);
    if (item == "BombX3") {
        Shapes three = BombShapes({-0.14f, -0.12f}, 0.12f);
        for (const Shape& s : BombShapes({0.14f, -0.12f}, 0.12f))
            three.push_back(s);
        // The upper bomb goes last to lie in front: its body, centred at (0, 0.068), covers the
        // left bomb's spark at (-0.05, 0.024).
        for (const Shape& s : BombShapes({0, 0.08f}, 0.12f))
            three.push_back(s);
        return three;
    }
    return {Shape::Circle({0, 0}, 0.28f, colour)};
}

}  // namespace

std::vector<Shape> ItemIcon(std::string_view item, const Color& colour) {
    Shapes icon{Shape::RoundedRect({0, 0}, {0.8f, 0.8f}, 0.15f, palette::ShaftLight)};
    for (const Shape& s : Drawing(item, colour))
        icon.push_back(s);
    return icon;
}

}  // namespace game
