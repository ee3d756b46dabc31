/*
 * Turns a mission type into a list of shapes around the origin, to be painted in list order. The
 * small figure functions each draw one motif at a given point and size, and MissionIcon picks a
 * main motif for the type and, through With, appends further motifs and corner badges, which
 * therefore lie on top. Positions and sizes in the switch are tuned by hand for each pairing, so a
 * change to a figure's proportions shows in each icon that uses it. Nothing is cached or shared
 * between calls.
 */
#include "content/looks/MissionIcons.h"

#include <cmath>
#include <initializer_list>

#include "content/Palette.h"
#include "content/looks/ItemIcons.h"

namespace game {

namespace {

namespace palette = content::palette;
using engine::Color;
using engine::Shape;
using engine::Vector2;
using Shapes = std::vector<Shape>;

constexpr Color Pig = Color::Hex(0xe99aa6);
// Also the crab's outline colour, so a change here alters more than the pig's ears and snout.
constexpr Color PigDark = Color::Hex(0xb8616f);
constexpr Color CrabShell = Color::Hex(0xe0603a);
constexpr Color Feather = Color::Hex(0xf4f1e8);
constexpr Color Comb = Color::Hex(0xe5484d);
constexpr Color Pigeon = Color::Hex(0x9aa6b8);
constexpr Color Badge = Color::Hex(0x2fae66);

// Taking more by value keeps its iterators from pointing into the vector being grown, which insert
// does not allow, even if a caller passes the same vector twice.
void Add(Shapes& to, Shapes more) {
    to.insert(to.end(), more.begin(), more.end());
}

// size is the full edge, not half of it. The patches and the corner radius scale with it, but the
// outline's width is fixed, so it looks heavier on a smaller block.
Shapes Block(Vector2 at, float size) {
    return {Shape::RoundedRect(at, {size, size}, size * 0.12f, palette::Earth)
                .WithOutline(palette::EarthEdge, 0.025f),
            Shape::Rect({at.x - size * 0.18f, at.y + size * 0.12f}, {size * 0.16f, size * 0.08f},
                        palette::EarthDark),
            Shape::Rect({at.x + size * 0.2f, at.y - size * 0.16f}, {size * 0.14f, size * 0.08f},
                        palette::EarthDark)};
}

// The crack stops at 0.4 of the size on either side of the centre while the block's edge is at
// 0.5, so it stays within the block: at size 0.36 it runs from -0.144 to 0.144.
Shapes Cracked(Vector2 at, float size) {
    Shapes s = Block(at, size);
    s.push_back(Shape::Line({{at.x - size * 0.4f, at.y + size * 0.05f},
                             {at.x - size * 0.05f, at.y - size * 0.1f},
                             {at.x + size * 0.1f, at.y + size * 0.2f},
                             {at.x + size * 0.4f, at.y}},
                            0.035f, palette::Crack));
    return s;
}

// Two teeth stand side by side on a plate and meet at the centre line. Their feet, at -0.32h, are
// exactly the plate's top edge (-0.42h + 0.1h), so the two numbers must move together. With size
// 0.36, h is 0.324 and the tips are 0.162 above the centre.
Shapes Spike(Vector2 at, float size) {
    const float h = size * 0.9f, w = size;
    return {Shape::Rect({at.x, at.y - h * 0.42f}, {w, h * 0.2f}, palette::Stone),
            Shape::Polygon({{at.x - w * 0.5f, at.y - h * 0.32f},
                            {at.x - w * 0.25f, at.y + h * 0.5f},
                            {at.x, at.y - h * 0.32f}},
                           palette::Spike)
                .WithOutline(palette::SpikeDark, 0.02f),
            Shape::Polygon({{at.x, at.y - h * 0.32f},
                            {at.x + w * 0.25f, at.y + h * 0.5f},
                            {at.x + w * 0.5f, at.y - h * 0.32f}},
                           palette::Spike)
                .WithOutline(palette::SpikeDark, 0.02f)};
}

Shapes Coin(Vector2 at, float r) {
    return {Shape::Circle(at, r, palette::CoinDark), Shape::Circle(at, r * 0.74f, palette::Coin),
            Shape::Circle({at.x - r * 0.3f, at.y + r * 0.3f}, r * 0.2f, palette::CoinShine)};
}

Shapes PigFace(Vector2 at, float r) {
    return {Shape::Circle({at.x - r * 0.7f, at.y + r * 0.75f}, r * 0.3f, PigDark),
            Shape::Circle({at.x + r * 0.7f, at.y + r * 0.75f}, r * 0.3f, PigDark),
            Shape::Circle(at, r, Pig),
            Shape::RoundedRect({at.x, at.y - r * 0.25f}, {r * 0.8f, r * 0.5f}, r * 0.22f, PigDark),
            Shape::Circle({at.x - r * 0.16f, at.y - r * 0.25f}, r * 0.08f, palette::Eye),
            Shape::Circle({at.x + r * 0.16f, at.y - r * 0.25f}, r * 0.08f, palette::Eye),
            Shape::Circle({at.x - r * 0.4f, at.y + r * 0.28f}, r * 0.11f, palette::Eye),
            Shape::Circle({at.x + r * 0.4f, at.y + r * 0.28f}, r * 0.11f, palette::Eye)};
}

// r is a scale and not the reach: the claws extend to 0.95r + 0.32r = 1.27r on each side, which is
// 0.178 for r = 0.14. They come first so that the shell covers their inner edges.
Shapes Crab(Vector2 at, float r) {
    return {Shape::Circle({at.x - r * 0.95f, at.y + r * 0.35f}, r * 0.32f, CrabShell),
            Shape::Circle({at.x + r * 0.95f, at.y + r * 0.35f}, r * 0.32f, CrabShell),
            Shape::RoundedRect(at, {r * 1.7f, r * 1.1f}, r * 0.5f, CrabShell).WithOutline(PigDark, 0.02f),
            Shape::Circle({at.x - r * 0.3f, at.y + r * 0.15f}, r * 0.12f, palette::Eye),
            Shape::Circle({at.x + r * 0.3f, at.y + r * 0.15f}, r * 0.12f, palette::Eye)};
}

// The disc hides the triangle's base, which leaves a drop with its tip upward. The figure reaches
// 1.5r above the point but only r below it, so it needs placing a little low to look centred: r =
// 0.13 at y = -0.02 spans -0.15 to 0.175.
Shapes Fireball(Vector2 at, float r) {
    return {Shape::Polygon({{at.x - r, at.y}, {at.x, at.y + r * 1.5f}, {at.x + r, at.y}}, palette::Fire),
            Shape::Circle(at, r, palette::Fire),
            Shape::Circle({at.x, at.y - r * 0.1f}, r * 0.55f, palette::Lamp)};
}

// The head looks to the right. Two corners of the horn lie inside the head's disc and are covered
// by it, so only the tip shows; the snout comes later and reaches 1.1r to the right.
Shapes DragonHead(Vector2 at, float r) {
    return {Shape::Polygon({{at.x - r * 0.6f, at.y + r * 0.6f},
                            {at.x - r * 0.9f, at.y + r * 1.2f},
                            {at.x - r * 0.2f, at.y + r * 0.8f}},
                           palette::DragonHorn),
            Shape::Circle(at, r, palette::Dragon),
            Shape::RoundedRect({at.x + r * 0.6f, at.y - r * 0.2f}, {r * 1.0f, r * 0.7f}, r * 0.3f,
                               palette::DragonBelly),
            Shape::Circle({at.x + r * 0.05f, at.y + r * 0.3f}, r * 0.15f, palette::Eye)};
}

// Looks to the right as well. The comb is painted before the body, which hides its lower part,
// while the beak comes after and overlaps the body's edge so that no gap opens.
Shapes Chicken(Vector2 at, float r) {
    return {Shape::Circle({at.x, at.y + r * 0.95f}, r * 0.28f, Comb), Shape::Circle(at, r, Feather),
            Shape::Polygon({{at.x + r * 0.85f, at.y + r * 0.15f},
                            {at.x + r * 1.35f, at.y - r * 0.05f},
                            {at.x + r * 0.85f, at.y - r * 0.25f}},
                           palette::Helmet),
            Shape::Circle({at.x + r * 0.35f, at.y + r * 0.25f}, r * 0.12f, palette::Eye)};
}

// The body's radius is 0.8r, yet the whole bird is wider than 2r: the tail reaches 1.2r to the
// left and the beak 1.3r to the right. At r = 0.15 that makes 0.375 across.
Shapes Bird(Vector2 at, float r) {
    return {Shape::Polygon({{at.x - r * 1.2f, at.y + r * 0.6f},
                            {at.x - r * 0.1f, at.y + r * 0.1f},
                            {at.x - r * 0.5f, at.y - r * 0.3f}},
                           palette::MetalDark),
            Shape::Circle(at, r * 0.8f, Pigeon),
            Shape::Circle({at.x + r * 0.6f, at.y + r * 0.45f}, r * 0.45f, Pigeon),
            Shape::Circle({at.x + r * 0.72f, at.y + r * 0.55f}, r * 0.1f, palette::Eye),
            Shape::Polygon({{at.x + r * 1.0f, at.y + r * 0.5f},
                            {at.x + r * 1.3f, at.y + r * 0.4f},
                            {at.x + r * 1.0f, at.y + r * 0.3f}},
                           palette::Helmet)};
}

// A four-cornered shape wider at the top: half widths and heights as shares of s.
Shape Trapezoid(Vector2 at, float s, float top, float topY, float bottom, float bottomY, const Color& fill) {
    // The corners go round the edge in turn; swapping two of them would make the sides cross. topY
    // and bottomY are signed offsets from the point: the cart's 0.25 and -0.15 at s = 0.4 put its
    // edges 0.1 above and 0.06 below.
    return Shape::Polygon({{at.x - s * top, at.y + s * topY},
                           {at.x + s * top, at.y + s * topY},
                           {at.x + s * bottom, at.y + s * bottomY},
                           {at.x - s * bottom, at.y + s * bottomY}},
                          fill);
}

// The wheels' tops, at -0.28s + 0.13s = -0.15s, just touch the tray's lower edge, so a change to
// either height parts them.
Shapes Cart(Vector2 at, float s) {
    return {
        Trapezoid(at, s, 0.5f, 0.25f, 0.35f, -0.15f, palette::Sand).WithOutline(palette::EarthEdge, 0.025f),
        Shape::Circle({at.x - s * 0.22f, at.y - s * 0.28f}, s * 0.13f, palette::StoneDark),
        Shape::Circle({at.x + s * 0.22f, at.y - s * 0.28f}, s * 0.13f, palette::StoneDark)};
}

Shapes Thwomp(Vector2 at, float s) {
    return {Shape::RoundedRect(at, {s, s}, s * 0.1f, palette::Stone).WithOutline(palette::StoneEdge, 0.025f),
            Shape::Rect({at.x - s * 0.2f, at.y + s * 0.1f}, {s * 0.16f, s * 0.2f}, palette::Eye),
            Shape::Rect({at.x + s * 0.2f, at.y + s * 0.1f}, {s * 0.16f, s * 0.2f}, palette::Eye),
            Shape::Rect({at.x, at.y - s * 0.25f}, {s * 0.5f, s * 0.08f}, palette::StoneDark)};
}

Shapes GiftBox(Vector2 at, float s) {
    return {Shape::Rect(at, {s, s * 0.85f}, palette::Gift).WithOutline(palette::GiftDark, 0.025f),
            Shape::Rect(at, {s * 0.18f, s * 0.85f}, palette::Coin),
            Shape::Rect(at, {s, s * 0.16f}, palette::Coin)};
}

// The cloth starts at -0.31s, which is the pole's right edge (-0.35s + 0.04s).
Shapes Flag(Vector2 at, float s) {
    return {Shape::Rect({at.x - s * 0.35f, at.y}, {s * 0.08f, s * 1.1f}, palette::StoneLight),
            Shape::Polygon({{at.x - s * 0.31f, at.y + s * 0.5f},
                            {at.x + s * 0.5f, at.y + s * 0.3f},
                            {at.x - s * 0.31f, at.y + s * 0.05f}},
                           palette::Danger)};
}

// Two discs make the lobes and a triangle the point, all in one colour so that the joins vanish.
// The discs overlap by 0.1r in the middle, and the triangle's upper corners, at 0.92r, stay just
// inside the discs' outer reach of 0.95r.
Shapes Heart(Vector2 at, float r) {
    return {Shape::Circle({at.x - r * 0.45f, at.y + r * 0.2f}, r * 0.5f, palette::Danger),
            Shape::Circle({at.x + r * 0.45f, at.y + r * 0.2f}, r * 0.5f, palette::Danger),
            Shape::Polygon({{at.x - r * 0.92f, at.y + r * 0.05f},
                            {at.x, at.y - r * 0.95f},
                            {at.x + r * 0.92f, at.y + r * 0.05f}},
                           palette::Danger)};
}

Shapes Star(Vector2 at, float r, const Color& colour = palette::Coin) {
    std::vector<Vector2> points;
    for (int i = 0; i < 10; ++i) {
        // The ten corners are 36 degrees apart, counted from straight up. Even ones lie on the
        // outer radius and odd ones on the inner: i = 0 gives 90 degrees at r, the top point, and
        // i = 1 gives 126 degrees at 0.45r, the first notch.
        const float angle = 3.14159265f * (0.5f + static_cast<float>(i) / 5.0f);
        const float radius = i % 2 == 0 ? r : r * 0.45f;
        points.push_back({at.x + radius * std::cos(angle), at.y + radius * std::sin(angle)});
    }
    return {Shape::Polygon(points, colour).WithOutline(palette::CoinDark, 0.015f)};
}

Shapes Door(Vector2 at, float s) {
    return {Shape::RoundedRect(at, {s * 0.75f, s}, s * 0.3f, palette::Boots)
                .WithOutline(palette::EarthEdge, 0.025f),
            Shape::RoundedRect({at.x, at.y - s * 0.05f}, {s * 0.5f, s * 0.8f}, s * 0.22f, palette::Lamp),
            Shape::Circle({at.x + s * 0.12f, at.y - s * 0.1f}, s * 0.05f, palette::CoinDark)};
}

// Cup, stem and foot join up: the stem spans -0.35s to -0.05s, from inside the foot to the cup's
// lower edge.
Shapes Trophy(Vector2 at, float s) {
    return {Trapezoid(at, s, 0.4f, 0.45f, 0.22f, -0.05f, palette::Coin).WithOutline(palette::CoinDark, 0.02f),
            Shape::Rect({at.x, at.y - s * 0.2f}, {s * 0.12f, s * 0.3f}, palette::CoinDark),
            Shape::Rect({at.x, at.y - s * 0.4f}, {s * 0.45f, s * 0.12f}, palette::CoinDark)};
}

// Badges in the lower right corner.
Shapes Arrow(bool down) {
    // d mirrors the arrow about the badge's centre, so one set of offsets serves both directions.
    // The tip is at y + 0.07d: -0.06 when pointing up and -0.2 when pointing down. The shaft ends
    // at y - 0.01d, where the head begins.
    const float y = -0.13f, d = down ? -1.0f : 1.0f;
    return {Shape::Circle({0.16f, y}, 0.11f, Badge).WithOutline(palette::Text, 0.015f),
            Shape::Polygon({{0.09f, y - 0.01f * d}, {0.23f, y - 0.01f * d}, {0.16f, y + 0.07f * d}},
                           palette::Text),
            Shape::Rect({0.16f, y - 0.045f * d}, {0.035f, 0.07f}, palette::Text)};
}

Shapes Cross() {
    return {Shape::Circle({0.16f, -0.13f}, 0.11f, palette::Danger).WithOutline(palette::Text, 0.015f),
            Shape::Rect({0.16f, -0.13f}, {0.14f, 0.035f}, palette::Text).WithRotation(45),
            Shape::Rect({0.16f, -0.13f}, {0.14f, 0.035f}, palette::Text).WithRotation(-45)};
}

// Only the fill differs from the other stars; the outline stays palette::CoinDark, as Star fixes
// it.
Shapes Burst() {
    return Star({0.15f, -0.12f}, 0.11f, palette::Fire);
}

// base is a copy that grows and is returned, so the caller's vector is untouched. The extras are
// appended in the order listed, the last one ending up in front.
Shapes With(Shapes base, std::initializer_list<Shapes> extras) {
    for (const Shapes& e : extras)
        Add(base, e);
    return base;
}

}  // namespace

std::vector<Shape> MissionIcon(MissionType type) {
    using T = MissionType;
    // There is no default label, so a compiler that checks switches over enums can point out a
    // type without a case. Such a value, like None, gets an empty list, which callers must be
    // ready for.
    switch (type) {
        case T::Pacifist:
            return Heart({0, 0}, 0.19f);
        case T::KillEnemy:
            return With(PigFace({-0.03f, 0.03f}, 0.17f), {Burst()});
        case T::StepOnEnemy:
            return With(PigFace({0, -0.04f}, 0.15f), {Arrow(true)});
        case T::HitBackFireball:
            return With(Fireball({-0.05f, -0.02f}, 0.13f), {Arrow(false)});
        case T::NearMissDragonFire:
            return With(DragonHead({-0.06f, 0.02f}, 0.15f), {Fireball({0.14f, -0.14f}, 0.07f)});
        case T::HitFallingWildPig:
            return With(PigFace({-0.03f, 0.03f}, 0.16f), {Arrow(false)});
        case T::RunOverEnemy:
            // The inner braces make a Shapes of one shape and the outer ones the list of extras; a
            // loose shape needs both.
            return With(PigFace({0.06f, -0.06f}, 0.12f),
                        {{Shape::RoundedRect({-0.12f, 0.1f}, {0.2f, 0.2f}, 0.03f, palette::Push)
                              .WithOutline(palette::PushDark, 0.02f)}});
        case T::LetThemDoTheWork:
            return With(PigFace({-0.08f, 0.05f}, 0.12f), {PigFace({0.1f, -0.08f}, 0.1f)});
        case T::KillEnemyWithSpike:
            return With(Spike({-0.06f, -0.02f}, 0.26f), {PigFace({0.12f, 0.1f}, 0.09f)});
        case T::KillEnemyWithFireball:
            return With(Fireball({-0.08f, -0.05f}, 0.11f), {PigFace({0.11f, 0.08f}, 0.09f)});
        // The chicken is the extra because it has to stand in front of the flag: it covers the
        // foot of the pole.
        case T::ChickenPassLevel:
            return With(Flag({0.08f, 0.02f}, 0.34f), {Chicken({-0.09f, -0.08f}, 0.11f)});
        case T::PassLevel:
            return Flag({0.03f, 0}, 0.4f);
        case T::ScarePidgeon:
            return Bird({-0.03f, 0}, 0.15f);
        case T::HitBackThwomp:
            return With(Thwomp({-0.03f, 0.03f}, 0.32f), {Arrow(false)});
        case T::BreakFloor:
            return Cracked({0, 0}, 0.36f);
        case T::BreakFireballCube:
            return With(Block({0, 0}, 0.34f), {Fireball({0, -0.03f}, 0.09f)});
        case T::KillFromBelow:
            return With(PigFace({-0.03f, 0.04f}, 0.16f), {Arrow(false)});
        case T::BreakSpikeFromAbove:
            return With(Spike({-0.04f, 0.02f}, 0.3f), {Arrow(true)});
        case T::BreakCrabFromAbove:
            return With(Crab({-0.03f, 0.03f}, 0.14f), {Arrow(true)});
        case T::KillWhileFalling:
            // The two strokes form one extra and the arrow a second. They start at -0.12 and
            // -0.14, below the pig's chin at 0.05 - 0.15 = -0.1, so they stay clear of the face.
            return With(PigFace({-0.03f, 0.05f}, 0.15f),
                        {{Shape::Line({{-0.2f, -0.12f}, {-0.2f, -0.22f}}, 0.03f, palette::TextDim),
                          Shape::Line({{-0.1f, -0.14f}, {-0.1f, -0.24f}}, 0.03f, palette::TextDim)},
                         Arrow(true)});
        case T::KillAllEnemiesInLevel:
            return With(Flag({0.06f, 0.02f}, 0.34f), {PigFace({-0.1f, -0.08f}, 0.1f), Cross()});
        case T::DragonKillPigeon:
            return With(DragonHead({-0.07f, 0.04f}, 0.14f), {Bird({0.12f, -0.12f}, 0.08f)});
        case T::PassLevelNoCoins:
            // The order matters: the cross overlaps most of the coin, and listed first it would be
            // hidden behind it.
            return With(Flag({-0.02f, 0.03f}, 0.34f), {Coin({0.1f, -0.1f}, 0.09f), Cross()});
        case T::MakeTwoCombo:
            return With(Star({-0.08f, 0.04f}, 0.13f), {Star({0.1f, -0.06f}, 0.11f)});
        case T::MakeThreeCombo:
            return With(Star({-0.12f, -0.05f}, 0.1f),
                        {Star({0.0f, 0.09f}, 0.11f), Star({0.13f, -0.05f}, 0.1f)});
        case T::EscapeRurav:
            return With(Door({-0.03f, 0}, 0.4f), {DragonHead({0.14f, -0.12f}, 0.08f)});
        case T::EscapeRuravWithChicken:
            return With(Door({-0.05f, 0.02f}, 0.38f), {Chicken({0.13f, -0.12f}, 0.08f)});
        case T::BreakSpike:
            return Spike({0, 0}, 0.36f);
        case T::KillEnemyWithGiftBox:
            return With(GiftBox({-0.06f, -0.02f}, 0.26f), {PigFace({0.12f, 0.1f}, 0.09f)});
        case T::KillFirefly:
            return With(Coin({0, 0}, 0.17f), {{Shape::Circle({0, 0}, 0.22f, palette::CoinHalo)}});
        case T::BreakWheelbarrows:
            return Cart({0, 0.02f}, 0.4f);
        case T::KillEnemiesWithBombs:
            return With(BombShapes({-0.04f, -0.02f}, 0.14f), {PigFace({0.13f, -0.1f}, 0.08f)});
        case T::BecomeBest:
            return Trophy({0, 0.02f}, 0.4f);
        case T::None:
            break;
    }
    return {};
}

}  // namespace game
