/*
 * Composes each enemy from shapes on two sprites: the figure on the child "Body" and the strike
 * mark on "Tell" below it. The figure builders fill two lists, back for the enlarged rim copies
 * and front for the parts themselves, and join them with back first, so the rims merge into one
 * outline round the whole figure. AddEnemyLooks reuses objects and renderers that it finds, so a
 * second call does not stack new ones. Nothing here hides the tell; that is left to the holder of
 * the EnemyLook.
 */
#include "content/looks/EnemyLooks.h"

#include <cmath>
#include <utility>

#include "content/Palette.h"
#include "content/looks/SortingLayers.h"
#include "engine/render/Shape.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"

namespace game {

namespace {

namespace palette = content::palette;
using engine::Color;
using engine::Shape;
using engine::Vector2;

using palette::Boar;
using palette::BoarDark;
using palette::CrabLight;
using palette::CrabRed;
using palette::DragonGreen;
using palette::DragonGreenDark;
using palette::Pig;
using palette::PigDark;
using palette::SpiderBody;
using palette::SpiderRim;
constexpr Color Outline = palette::EnemyOutline;
constexpr Color Tell = palette::EnemyTell;

// A shape and, behind it, the same shape grown by the outline's width in the outline colour.
void Outlined(std::vector<Shape>& back, std::vector<Shape>& front, const Shape& s, float width = 0.05f,
              const Color& rim = Outline) {
    // The rim is a recoloured copy, so the part itself keeps its own fill and line width.
    Shape o = s;
    o.Fill = rim;
    o.LineWidth = s.LineWidth + 2 * width;
    o.WithOutline(rim, 2 * width);
    back.push_back(o);
    front.push_back(s);
}

// The white comes first and the pupil over it, moved to the right so that the enemy looks the way
// it faces. The pupil reaches 0.3r + 0.55r = 0.85r from the centre, so it stays inside the white
// for any positive radius.
std::vector<Shape> Eyes(Vector2 at, float r) {
    return {Shape::Circle(at, r, palette::Text),
            Shape::Circle({at.x + r * 0.3f, at.y}, r * 0.55f, palette::Eye)};
}

// Takes the second list by value, so that a temporary such as the result of Eyes can be emptied by
// moving; the order of its shapes is kept.
void Append(std::vector<Shape>& to, std::vector<Shape> more) {
    for (Shape& s : more)
        to.push_back(std::move(s));
}

std::vector<Shape> Crab() {
    std::vector<Shape> back, front;
    Outlined(back, front, Shape::RoundedRect({0, -0.22f}, {0.7f, 0.34f}, 0.16f, CrabRed));
    Outlined(back, front, Shape::Circle({-0.36f, 0.08f}, 0.13f, CrabRed));
    Outlined(back, front, Shape::Circle({0.36f, 0.08f}, 0.13f, CrabRed));
    // The feet spread outwards, as the lower end of a leg lies a quarter further from the middle
    // than its top: a leg at 0.28 ends at 0.35.
    for (float x : {-0.28f, -0.14f, 0.14f, 0.28f})
        Outlined(back, front, Shape::Line({{x, -0.34f}, {x * 1.25f, -0.47f}}, 0.05f, CrabRed), 0.03f);
    front.push_back(Shape::RoundedRect({0, -0.16f}, {0.5f, 0.1f}, 0.05f, CrabLight));
    // The dark wedges lie within the claws, whose tops are at 0.08 + 0.13 = 0.21, so they go
    // straight to the front list without a rim.
    front.push_back(Shape::Polygon({{-0.42f, 0.12f}, {-0.36f, 0.2f}, {-0.3f, 0.12f}}, Outline));
    front.push_back(Shape::Polygon({{0.3f, 0.12f}, {0.36f, 0.2f}, {0.42f, 0.12f}}, Outline));
    for (float x : {-0.1f, 0.12f}) {
        Outlined(back, front, Shape::Line({{x, -0.1f}, {x, 0.06f}}, 0.04f, CrabRed), 0.03f);
        // The eye must come after its stalk: it reaches down to 0.1 - 0.07 = 0.03 and so covers
        // the stalk's upper end at 0.06.
        Append(front, Eyes({x, 0.1f}, 0.07f));
    }
    // All rims go before all parts. Joined the other way round, the enlarged dark copies would
    // cover the crab.
    back.insert(back.end(), front.begin(), front.end());
    return back;
}

// One body serves both pigs; the flag swaps only what is worn or grown on it, so a change to the
// shared shapes above the branch alters both kinds.
std::vector<Shape> PigBody(const Color& skin, const Color& dark, bool warrior) {
    std::vector<Shape> back, front;
    Outlined(back, front, Shape::RoundedRect({-0.04f, -0.2f}, {0.62f, 0.42f}, 0.18f, skin));
    for (float x : {-0.24f, 0.14f})
        Outlined(back, front, Shape::Rect({x, -0.43f}, {0.1f, 0.12f}, dark), 0.03f);
    Outlined(back, front, Shape::Circle({0.22f, 0.06f}, 0.2f, skin));
    Outlined(back, front, Shape::RoundedRect({0.4f, 0.02f}, {0.14f, 0.12f}, 0.05f, dark), 0.03f);
    front.push_back(Shape::Circle({0.39f, 0.04f}, 0.02f, Outline));
    front.push_back(Shape::Circle({0.43f, 0.0f}, 0.02f, Outline));
    Append(front, Eyes({0.24f, 0.12f}, 0.06f));
    if (warrior) {
        // A steel helmet with a red crest.
        Outlined(back, front, Shape::RoundedRect({0.18f, 0.24f}, {0.38f, 0.12f}, 0.05f, palette::Metal),
                 0.04f);
        // The crest stands on the helmet's upper edge, 0.24 + 0.06 = 0.3, and has no rim of its
        // own.
        front.push_back(Shape::Polygon({{0.04f, 0.3f}, {0.14f, 0.42f}, {0.26f, 0.3f}}, palette::Danger));
        front.push_back(Shape::Rect({-0.04f, -0.18f}, {0.5f, 0.08f}, palette::MetalDark));
    } else {
        // A bristly mane, white tusks and a dark ear.
        front.push_back(Shape::Polygon({{-0.34f, 0.0f},
                                        {-0.26f, 0.12f},
                                        {-0.16f, 0.04f},
                                        {-0.06f, 0.16f},
                                        {0.04f, 0.06f},
                                        {0.1f, 0.18f},
                                        {0.12f, 0.0f}},
                                       dark));
        front.push_back(Shape::Polygon({{0.36f, -0.06f}, {0.44f, 0.02f}, {0.4f, -0.12f}}, palette::Text));
        front.push_back(Shape::Polygon({{0.12f, 0.2f}, {0.16f, 0.32f}, {0.24f, 0.22f}}, dark));
    }
    back.insert(back.end(), front.begin(), front.end());
    return back;
}

// The far wing is added first and the near wing last, so the body covers the root of one and is
// covered by the other. The near wing's rim still goes to the back list, so it shows only where
// the wing stands out beyond the other parts.
std::vector<Shape> BabyDragon() {
    std::vector<Shape> back, front;
    Outlined(
        back, front,
        Shape::Polygon({{-0.1f, 0.0f}, {-0.44f, 0.34f}, {-0.22f, 0.38f}, {0.06f, 0.06f}}, palette::Fire));
    Outlined(back, front, Shape::RoundedRect({-0.04f, -0.08f}, {0.5f, 0.36f}, 0.16f, DragonGreen));
    Outlined(back, front, Shape::Polygon({{-0.26f, -0.08f}, {-0.48f, -0.2f}, {-0.22f, -0.2f}}, DragonGreen),
             0.03f);
    Outlined(back, front, Shape::Circle({0.24f, 0.08f}, 0.18f, DragonGreen));
    front.push_back(Shape::RoundedRect({-0.02f, -0.16f}, {0.34f, 0.14f}, 0.06f, palette::Coin));
    front.push_back(Shape::RoundedRect({0.36f, 0.02f}, {0.16f, 0.1f}, 0.04f, DragonGreenDark));
    front.push_back(Shape::Polygon({{0.14f, 0.22f}, {0.16f, 0.34f}, {0.24f, 0.24f}}, palette::DragonHorn));
    Append(front, Eyes({0.26f, 0.13f}, 0.06f));
    Outlined(back, front,
             Shape::Polygon({{-0.06f, 0.02f}, {-0.3f, 0.3f}, {-0.12f, 0.32f}, {0.1f, 0.06f}}, palette::Fire),
             0.03f);
    back.insert(back.end(), front.begin(), front.end());
    return back;
}

std::vector<Shape> Spider() {
    std::vector<Shape> back, front;
    for (int side : {-1, 1}) {
        for (int i = 0; i < 3; ++i) {
            // Distance of a leg from the middle: 0.12, 0.22 and 0.32 on each side. The factors
            // below spread hip, knee and foot from it, so the outermost leg runs from 0.192 over
            // 0.448 to 0.512.
            const float x = side * (0.12f + 0.1f * i);
            Outlined(
                back, front,
                Shape::Line({{x * 0.6f, -0.24f}, {x * 1.4f, -0.1f}, {x * 1.6f, -0.46f}}, 0.045f, SpiderBody),
                0.03f, SpiderRim);
        }
    }
    // Added after the legs, so that the two body circles hide the hips.
    Outlined(back, front, Shape::Circle({-0.1f, -0.18f}, 0.22f, SpiderBody), 0.04f, SpiderRim);
    Outlined(back, front, Shape::Circle({0.18f, -0.24f}, 0.14f, SpiderBody), 0.04f, SpiderRim);
    // The two triangles meet tip to tip at (-0.1, -0.18), the centre of the larger circle, and
    // form an hourglass; move them together with that circle.
    front.push_back(Shape::Polygon({{-0.16f, -0.06f}, {-0.04f, -0.06f}, {-0.1f, -0.18f}}, palette::Fire));
    front.push_back(Shape::Polygon({{-0.16f, -0.3f}, {-0.04f, -0.3f}, {-0.1f, -0.18f}}, palette::Fire));
    front.push_back(Shape::Circle({0.22f, -0.2f}, 0.04f, palette::Danger));
    front.push_back(Shape::Circle({0.27f, -0.26f}, 0.03f, palette::Danger));
    back.insert(back.end(), front.begin(), front.end());
    return back;
}

// The switch has no default, so a compiler with switch warnings on can point out a kind that was
// added to the enum but not here. A value outside the enum gives an empty list.
std::vector<Shape> Shapes(EnemyLookKind kind) {
    switch (kind) {
        case EnemyLookKind::Crab:
            return Crab();
        case EnemyLookKind::WarriorPig:
            return PigBody(Pig, PigDark, true);
        case EnemyLookKind::WildPig:
            return PigBody(Boar, BoarDark, false);
        case EnemyLookKind::BabyDragon:
            return BabyDragon();
        case EnemyLookKind::Spider:
            return Spider();
    }
    return {};
}

// What shows while the enemy strikes: raised pincers, the spear thrust, the tusks, a flame, fangs.
std::vector<Shape> TellShapes(EnemyLookKind kind) {
    switch (kind) {
        case EnemyLookKind::Crab:
            return {Shape::Polygon({{0.36f, 0.2f}, {0.5f, 0.42f}, {0.42f, 0.18f}}, Tell),
                    Shape::Polygon({{0.3f, 0.2f}, {0.36f, 0.44f}, {0.38f, 0.2f}}, Tell)};
        // The shaft ends at 0.62 and the spearhead begins at 0.6; the small overlap keeps a gap
        // from showing between them.
        case EnemyLookKind::WarriorPig:
            return {Shape::Line({{-0.1f, -0.05f}, {0.62f, -0.05f}}, 0.05f, palette::EarthDark),
                    Shape::Polygon({{0.6f, 0.03f}, {0.78f, -0.05f}, {0.6f, -0.13f}}, palette::Metal)};
        case EnemyLookKind::WildPig:
            // Starts at the white tusk of the body (0.36 to 0.44) and reaches out to 0.56, so the
            // tusk seems to lengthen during the strike.
            return {Shape::Polygon({{0.4f, -0.08f}, {0.56f, 0.06f}, {0.46f, -0.14f}}, Tell)};
        case EnemyLookKind::BabyDragon:
            return {Shape::Circle({0.56f, -0.06f}, 0.11f, palette::Fire),
                    Shape::Circle({0.56f, -0.06f}, 0.06f, Tell)};
        case EnemyLookKind::Spider:
            return {Shape::Polygon({{0.26f, -0.3f}, {0.36f, -0.42f}, {0.3f, -0.28f}}, Tell),
                    Shape::Polygon({{0.18f, -0.34f}, {0.24f, -0.46f}, {0.24f, -0.32f}}, Tell)};
    }
    return {};
}

// Uses the renderer already on the object and adds one only when there is none; layer and order
// are set either way.
engine::SpriteRenderer* Sprite(engine::Object* o, int order) {
    auto* sprite = o->GetComponent<engine::SpriteRenderer>();
    if (!sprite) sprite = o->AddComponent<engine::SpriteRenderer>();
    sprite->SetSortingLayer(sorting::Creatures);
    sprite->SetSortingOrder(order);
    return sprite;
}

}  // namespace

EnemyLook AddEnemyLooks(engine::Object* model, EnemyLookKind kind) {
    EnemyLook look;
    if (!model) return look;
    look.Body = model->Find("Body");
    if (!look.Body) look.Body = engine::Object::Create("Body", model);
    engine::SpriteRenderer* body = Sprite(look.Body, 0);
    body->SetShapes(Shapes(kind));
    look.Surfaces.push_back(body);
    // The tell hangs under Body and not beside it, so it moves, turns and scales with the figure,
    // and its shapes share the figure's coordinates as long as it has no offset of its own.
    engine::Object* tell = look.Body->Find("Tell");
    if (!tell) tell = engine::Object::Create("Tell", look.Body);
    engine::SpriteRenderer* tellSprite = Sprite(tell, 1);
    tellSprite->SetShapes(TellShapes(kind));
    look.Tell = tellSprite;
    look.Surfaces.push_back(tellSprite);
    return look;
}

}  // namespace game
