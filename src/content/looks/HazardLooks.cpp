/*
 * Gives the traps, moving blocks and their shots their pictures, and ties some of them to the
 * block's behaviour. The block functions get a BlockLook from AddSpriteLook and hang any further
 * sprite under its Model, so that it turns with the rest, and add it to Surfaces. The thwomp's
 * head, rods and joint make their own sprites and return nothing. The smash cube, the thwomp and
 * the arrow source look for their component on the block, so it has to be there, with the thwomp's
 * Direction set, before the look is added.
 */
#include "content/looks/HazardLooks.h"

#include <cmath>
#include <utility>
#include <vector>

#include "content/Palette.h"
#include "content/looks/SortingLayers.h"
#include "engine/render/Shape.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "objects/ArrowSource.h"
#include "objects/SmashCube.h"
#include "objects/ThwompCube.h"

namespace game {

namespace {

namespace palette = content::palette;
using engine::Color;
using engine::Object;
using engine::Shape;

// x and y are the centre, not a corner: Box(0, 0, 0.98f, 0.98f, c) spans -0.49 to 0.49 both ways.
Shape Box(float x, float y, float w, float h, const Color& c) {
    return Shape::Rect({x, y}, {w, h}, c);
}

constexpr Color Iron = Color::Hex(0x3a3f4d);
constexpr Color IronLight = Color::Hex(0x5a6173);
constexpr Color Warning = Color::Hex(0xf2c230);
constexpr Color Ember = Color::Hex(0xffd36b);
constexpr Color Squash = Color::Hex(0x4c7a3a);
constexpr Color SquashDark = Color::Hex(0x2f4f24);
constexpr Color Plank = Color::Hex(0x9a6a3c);
constexpr Color PlankDark = Color::Hex(0x5e3d1f);

// A chevron pointing down, centred at y.
std::vector<Shape> Chevron(float y, float w, const Color& c) {
    // Two mirrored halves that meet at x = 0; w is half the chevron's width and its thickness is
    // 0.3w. With y = 0.06 and w = 0.22 the outer ends span 0.192 to 0.258 and the middle -0.028 to
    // 0.038. The second half lists its points so that both run round in the same direction.
    return {Shape::Polygon({{-w, y + w * 0.6f}, {0, y - w * 0.4f}, {0, y - w * 0.1f}, {-w, y + w * 0.9f}}, c),
            Shape::Polygon({{w, y + w * 0.6f}, {w, y + w * 0.9f}, {0, y - w * 0.1f}, {0, y - w * 0.4f}}, c)};
}

}  // namespace

BlockLook AddSmashCubeLooks(Object& block) {
    // Heavy iron; its red striking face and warning chevrons sit on a face of their own that the block
    // turns the way it will shoot.
    BlockLook look = AddSpriteLook(
        block, sorting::Blocks, {Box(0, 0, 0.98f, 0.98f, palette::StoneEdge), Box(0, 0, 0.9f, 0.9f, Iron)});
    // Drawn as if the block strikes downwards, with the red strip at the bottom; turning the face
    // object carries the strip, chevrons and rivets round together.
    std::vector<Shape> shapes{Box(0, 0.3f, 0.8f, 0.16f, IronLight),
                              Box(0, -0.38f, 0.9f, 0.16f, palette::Danger)};
    for (float y : {0.06f, -0.14f}) {
        for (Shape& s : Chevron(y, 0.22f, Warning))
            shapes.push_back(std::move(s));
    }
    for (float x : {-0.36f, 0.36f})
        shapes.push_back(Shape::Circle({x, 0.3f}, 0.05f, palette::Metal));
    // A child of Model, so the face can turn by itself while the square housing stays as it is.
    Object* face = Object::Create("Face", look.Model);
    auto* sprite = face->AddComponent<engine::SpriteRenderer>();
    sprite->SetSortingLayer(sorting::Blocks);
    sprite->SetSortingOrder(1);
    sprite->SetShapes(std::move(shapes));
    sprite->SetStaticShapes(true);
    look.Surfaces.push_back(sprite);
    // Hands the face to the behaviour that turns it. On a block without a SmashCube the face just
    // stays pointing down.
    if (auto* smash = block.GetComponent<SmashCube>()) smash->Face = face;
    return look;
}

BlockLook AddFallingSpikeCubeLooks(Object& block) {
    // A stone lid with a row of long steel teeth hanging from it.
    std::vector<Shape> shapes{Box(0, 0.3f, 0.98f, 0.4f, palette::StoneEdge),
                              Box(0, 0.31f, 0.9f, 0.32f, palette::Stone),
                              Box(0, 0.42f, 0.9f, 0.08f, palette::StoneLight)};
    for (float x : {-0.3f, 0.0f, 0.3f}) {
        // Half a tooth's width: teeth 0.28 wide at a spacing of 0.3 leave gaps of 0.02.
        const float w = 0.14f;
        // The middle tooth is the longest, 0.58 against 0.42 for the others. The exact comparison
        // works because x is taken straight from the list and never calculated.
        const float tip = x == 0.0f ? -0.46f : -0.3f;
        shapes.push_back(Shape::Polygon({{x - w, 0.12f}, {x, 0.12f}, {x, tip}}, palette::Spike));
        shapes.push_back(Shape::Polygon({{x, 0.12f}, {x + w, 0.12f}, {x, tip}}, palette::SpikeDark));
    }
    // Spans y from 0.12 to 0.16, so its lower edge runs along the tops of the teeth; move both
    // together.
    shapes.push_back(Box(0, 0.14f, 0.9f, 0.04f, palette::Danger));
    return AddSpriteLook(block, sorting::Hazards, std::move(shapes));
}

// The brows make the scowl: they fall from 0.28 at the outside to 0.13 near the middle, below the
// tops of the whites at 0.16. They must therefore come after the eyes, to cut across them.
BlockLook AddSquashFollowCubeLooks(Object& block) {
    // A mossy boulder with a scowl: it watches the character.
    return AddSpriteLook(
        block, sorting::Blocks,
        {Shape::RoundedRect({0, 0}, {0.98f, 0.98f}, 0.16f, SquashDark),
         Shape::RoundedRect({0, 0.02f}, {0.88f, 0.88f}, 0.12f, Squash),
         Box(0, 0.33f, 0.7f, 0.1f, palette::Moss), Shape::Circle({-0.2f, 0.04f}, 0.12f, palette::Text),
         Shape::Circle({0.2f, 0.04f}, 0.12f, palette::Text),
         Shape::Circle({-0.17f, 0.01f}, 0.06f, palette::Eye),
         Shape::Circle({0.17f, 0.01f}, 0.06f, palette::Eye),
         Shape::Polygon({{-0.34f, 0.22f}, {-0.06f, 0.13f}, {-0.06f, 0.18f}, {-0.34f, 0.28f}}, SquashDark),
         Shape::Polygon({{0.34f, 0.22f}, {0.34f, 0.28f}, {0.06f, 0.18f}, {0.06f, 0.13f}}, SquashDark),
         Box(0, -0.24f, 0.36f, 0.07f, SquashDark)});
}

BlockLook AddMovingCubeLooks(Object& block) {
    // A plank platform on an iron frame, with arrows up and down.
    return AddSpriteLook(block, sorting::Blocks,
                         {Box(0, 0, 0.98f, 0.98f, palette::StoneEdge), Box(0, 0, 0.9f, 0.9f, IronLight),
                          Box(0, 0.33f, 0.92f, 0.26f, PlankDark), Box(0, 0.34f, 0.86f, 0.18f, Plank),
                          Shape::Polygon({{0, 0.12f}, {0.16f, -0.06f}, {-0.16f, -0.06f}}, Warning),
                          Shape::Polygon({{0, -0.4f}, {-0.16f, -0.22f}, {0.16f, -0.22f}}, Warning),
                          Box(0, -0.14f, 0.06f, 0.12f, Warning)});
}

BlockLook AddThwompCubeLooks(Object& block) {
    // An iron housing with a dark mouth towards the firing side.
    BlockLook look =
        AddSpriteLook(block, sorting::Blocks,
                      {Box(0, 0, 0.98f, 0.98f, palette::StoneEdge), Box(0, 0.02f, 0.9f, 0.9f, Iron),
                       Box(0, -0.24f, 0.62f, 0.44f, palette::ShaftDeep), Box(0, 0.32f, 0.8f, 0.12f, Warning),
                       Box(-0.2f, 0.32f, 0.12f, 0.12f, palette::StoneEdge),
                       Box(0.2f, 0.32f, 0.12f, 0.12f, palette::StoneEdge)});
    if (const auto* crusher = block.GetComponent<ThwompCube>()) {
        const engine::Vector3& d = crusher->Direction;
        // The mouth is drawn facing down, hence the added 90 degrees: down (0, -1) gives -90 + 90
        // = 0 and no turn, right (1, 0) gives 90, up gives 180. Only the direction counts, not its
        // length. It is read once, so a later change of Direction does not turn the housing.
        const float angle = std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg + 90.0f;
        look.Model->SetLocalRotation(engine::Quaternion::Euler(0, 0, angle));
    }
    return look;
}

void AddThwompHeadLooks(Object& head) {
    // A spiked red fist: its spikes point away from the source (down in the head's own frame).
    Object* model = Object::Create("Model", &head);
    auto* sprite = model->AddComponent<engine::SpriteRenderer>();
    sprite->SetSortingLayer(sorting::Hazards);
    std::vector<Shape> shapes{Box(0, 0.06f, 0.86f, 0.76f, palette::StoneEdge),
                              Box(0, 0.08f, 0.78f, 0.68f, palette::Danger),
                              Box(0, 0.34f, 0.78f, 0.12f, Color::Hex(0xff8a8d))};
    for (float x : {-0.28f, 0.0f, 0.28f}) {
        // Each spike is a light and a dark half sharing one tip. They start at -0.3, just inside
        // the fist's lower edge at -0.32, so no gap shows, and end at -0.5.
        shapes.push_back(Shape::Polygon({{x - 0.12f, -0.3f}, {x, -0.3f}, {x, -0.5f}}, palette::Spike));
        shapes.push_back(Shape::Polygon({{x, -0.3f}, {x + 0.12f, -0.3f}, {x, -0.5f}}, palette::SpikeDark));
    }
    sprite->SetShapes(std::move(shapes));
}

// The shapes are a full 1.0 high with no rim at the ends, so pieces set one unit apart join into
// an unbroken rod. The flag changes only the rod's colour.
void AddThwompPieceLooks(Object& piece, bool dark) {
    Object* model = Object::Create("Model", &piece);
    auto* sprite = model->AddComponent<engine::SpriteRenderer>();
    sprite->SetSortingLayer(sorting::Hazards);
    // Negative, so that the rod lies behind sprites of the same layer whose order is 0 or more.
    sprite->SetSortingOrder(-1);
    const Color rod = dark ? palette::MetalDark : palette::Metal;
    sprite->SetShapes({Box(0, 0, 0.42f, 1.0f, palette::StoneEdge), Box(0, 0, 0.32f, 1.0f, rod),
                       Box(-0.08f, 0, 0.06f, 1.0f, palette::StoneLight)});
}

void AddThwompJointLooks(Object& joint) {
    // Drawn on the joint itself, without the "Model" child that the head and the rods get.
    auto* sprite = joint.AddComponent<engine::SpriteRenderer>();
    sprite->SetSortingLayer(sorting::Hazards);
    sprite->SetShapes(
        {Shape::Circle({0, 0}, 0.17f, palette::StoneEdge), Shape::Circle({0, 0}, 0.12f, Warning)});
}

BlockLook AddArrowSourceLooks(Object& block) {
    // A stone furnace with a glowing mouth on its firing side (right as built; mirrored it turns).
    BlockLook look = AddSpriteLook(
        block, sorting::Blocks,
        {Box(0, 0, 0.98f, 0.98f, palette::StoneEdge), Box(0, 0.02f, 0.9f, 0.9f, palette::StoneDark),
         Box(0, 0.3f, 0.9f, 0.12f, palette::Stone), Box(0.3f, -0.04f, 0.3f, 0.46f, palette::ShaftDeep),
         Shape::Circle({0.3f, -0.04f}, 0.13f, palette::Fire)});
    // The mouth's glow, which the wind-up swells.
    Object* glow = Object::Create("Glow", look.Model);
    // Same centre as the fire in the furnace mouth, with the glow's circles drawn round its own
    // origin. Scaling the object therefore swells it evenly from the mouth; if the mouth moves,
    // this has to move too.
    glow->SetLocalPosition({0.3f, -0.04f, 0});
    auto* sprite = glow->AddComponent<engine::SpriteRenderer>();
    sprite->SetSortingLayer(sorting::Blocks);
    sprite->SetSortingOrder(sorting::block::Overlay);
    // The translucent halo, 0.2 in radius, is wider than the mouth's half width of 0.15, so it
    // spills onto the stone around it.
    sprite->SetShapes(
        {Shape::Circle({0, 0}, 0.2f, Color(1.0f, 0.55f, 0.2f, 0.35f)), Shape::Circle({0, 0}, 0.09f, Ember)});
    look.Surfaces.push_back(sprite);
    // Turned half way round with the shots when the section is mirrored.
    if (auto* shooter = block.GetComponent<ArrowSource>()) shooter->FlipContent = look.Model;
    return look;
}

// Up is forward: the tail's tip is at y = -0.42, while the three circles move up from 0.08 over
// 0.12 to 0.15 as they shrink, which sets the brightest spot towards the front. The
// half-transparent tail comes first, so the circles cover its wide end.
BlockLook AddFireballLooks(Object& fireball) {
    // A flame whose tail points back along the flight (the fireball's up axis is its flight).
    return AddSpriteLook(
        fireball, sorting::Hazards,
        {Shape::Polygon({{-0.2f, 0.05f}, {0, -0.42f}, {0.2f, 0.05f}}, Color(1.0f, 0.45f, 0.15f, 0.6f)),
         Shape::Circle({0, 0.08f}, 0.24f, palette::Fire), Shape::Circle({0, 0.12f}, 0.14f, Ember),
         Shape::Circle({0.03f, 0.15f}, 0.06f, palette::CoinShine)});
}

}  // namespace game
