/*
 * Draws a playable figure from flat shapes and attaches it to a model object. A CharacterStyle
 * supplies the head kind, the tool kind and the colours. Body and Tool turn it into shape lists,
 * in which later shapes cover earlier ones, so the order of the pushes matters throughout.
 * AddCharacterLooks puts the body on the model itself and the tool on a child named "Hammer", so
 * the tool can move apart from the body. The styles are constants built on first use, and ForName
 * picks one by its name.
 */
#include "content/looks/CharacterLooks.h"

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

// Where the tool's pivot sits in the hand, in the model's space.
constexpr engine::Vector3 HandPivot{0.2f, -0.05f, -0.01f};

// Blends towards black: t = 0 leaves the colour as it is and t = 1 gives black. With t = 0.25 a
// channel of 0.8 becomes 0.6.
Color Darker(const Color& c, float t) {
    return Color::Lerp(c, Color::Black(), t);
}

// The upper half of a disc, as one convex polygon.
Shape Dome(Vector2 center, float radius, const Color& c) {
    std::vector<Vector2> points;
    constexpr int Steps = 10;
    // Eleven points, 18 degrees apart, run from the right end over the top to the left end. At i =
    // 5 the angle is 90 degrees, the point straight above the centre. The flat underside is the
    // edge that closes the polygon from the last point back to the first.
    for (int i = 0; i <= Steps; ++i) {
        const float a = static_cast<float>(M_PI) * static_cast<float>(i) / Steps;
        points.push_back({center.x + std::cos(a) * radius, center.y + std::sin(a) * radius});
    }
    return Shape::Polygon(std::move(points), c);
}

// Reuses a renderer already on the object, so dressing the same model again does not stack a
// second one. Body and tool share one sorting layer and differ only in the order passed in.
engine::SpriteRenderer* SpriteOn(engine::Object* o, int order) {
    auto* sprite = o->GetComponent<engine::SpriteRenderer>();
    if (!sprite) sprite = o->AddComponent<engine::SpriteRenderer>();
    sprite->SetSortingLayer(sorting::Character);
    sprite->SetSortingOrder(order);
    return sprite;
}

// A face looking right: skin, nose and an eye.
void Face(const CharacterStyle& s, std::vector<Shape>& shapes) {
    // The skin disc ends at x = 0.20 and the nose reaches 0.225, so it juts out on the right and
    // gives the face its direction. The eye comes after the beard so that the beard cannot cover
    // it.
    shapes.push_back(Shape::Circle({0.02f, 0.16f}, 0.18f, s.Face));
    shapes.push_back(Shape::Circle({0.18f, 0.12f}, 0.045f, Darker(s.Face, 0.12f)));
    // The beard takes HatDark here, so a bearded style with one of these heads gets hat trim and
    // beard in one colour.
    if (s.Beard) {
        shapes.push_back(Shape::Polygon(
            {{-0.12f, 0.12f}, {0.0f, -0.12f}, {0.14f, -0.04f}, {0.22f, 0.08f}, {-0.02f, 0.1f}}, s.HatDark));
    }
    shapes.push_back(Shape::Circle({0.1f, 0.18f}, 0.03f, palette::Eye));
}

// The heads added after the first three.
void Head(const CharacterStyle& s, std::vector<Shape>& shapes) {
    switch (s.Head) {
        case HeadKind::Horned:
            Face(s, shapes);
            // The horns come before the dome so that it hides their inner corners: at x = -0.16
            // the dome rises to about 0.307, just above the corner at 0.3.
            shapes.push_back(Shape::Polygon({{-0.16f, 0.3f}, {-0.3f, 0.5f}, {-0.22f, 0.28f}}, s.Accent));
            shapes.push_back(Shape::Polygon({{0.2f, 0.3f}, {0.34f, 0.5f}, {0.26f, 0.28f}}, s.Accent));
            shapes.push_back(Dome({0.02f, 0.22f}, 0.2f, s.Hat));
            shapes.push_back(Shape::Rect({0.02f, 0.23f}, {0.44f, 0.05f}, s.HatDark));
            shapes.push_back(Shape::Rect({0.02f, 0.33f}, {0.04f, 0.2f}, s.HatDark));
            break;
        case HeadKind::Bandana:
            Face(s, shapes);
            shapes.push_back(Dome({0.02f, 0.21f}, 0.19f, s.Hat));
            shapes.push_back(
                Shape::Polygon({{-0.16f, 0.26f}, {-0.32f, 0.18f}, {-0.26f, 0.1f}, {-0.14f, 0.2f}}, s.Hat));
            shapes.push_back(Shape::Circle({0.06f, 0.32f}, 0.025f, s.Accent));
            shapes.push_back(Shape::Circle({-0.04f, 0.3f}, 0.025f, s.Accent));
            // The patch has the same centre as the eye drawn by Face and a larger radius, 0.045
            // against 0.03, so it has to follow Face. The strap below passes y = 0.173 at x = 0.1,
            // which takes it through the patch.
            shapes.push_back(Shape::Circle({0.1f, 0.18f}, 0.045f, palette::Eye));
            shapes.push_back(Shape::Line({{-0.14f, 0.26f}, {0.19f, 0.14f}}, 0.02f, palette::Eye));
            break;
        case HeadKind::Toque:
            Face(s, shapes);
            shapes.push_back(Shape::Rect({0.02f, 0.28f}, {0.34f, 0.14f}, s.Hat));
            // The three puffs overlap the hat's upright part, whose top is at 0.35, while the
            // lower two reach down to 0.32. That leaves no gap between them.
            shapes.push_back(Shape::Circle({-0.07f, 0.42f}, 0.1f, s.Hat));
            shapes.push_back(Shape::Circle({0.1f, 0.42f}, 0.1f, s.Hat));
            shapes.push_back(Shape::Circle({0.02f, 0.48f}, 0.11f, s.Hat));
            shapes.push_back(Shape::Rect({0.02f, 0.23f}, {0.36f, 0.04f}, s.HatDark));
            break;
        case HeadKind::Bubble:
            // The order makes the helmet: an opaque disc behind, the face on it, then translucent
            // glass over both. The glass is 0.01 smaller in radius, which leaves a thin rim of
            // HatDark around it.
            shapes.push_back(Shape::Circle({0.02f, 0.17f}, 0.23f, s.HatDark));
            Face(s, shapes);
            shapes.push_back(Shape::Circle({0.02f, 0.17f}, 0.22f, s.Accent.WithAlpha(0.35f)));
            shapes.push_back(Shape::Circle({0.1f, 0.27f}, 0.05f, palette::Text.WithAlpha(0.7f)));
            shapes.push_back(Shape::Rect({0.02f, -0.04f}, {0.3f, 0.06f}, s.HatDark));
            break;
        case HeadKind::Plumed:
            // The plume goes first so that the helmet covers its lower end. Face is not called for
            // this head, so the style's Face colour shows only on the hand and Beard has no
            // effect.
            shapes.push_back(
                Shape::Polygon({{-0.02f, 0.4f}, {-0.34f, 0.52f}, {-0.3f, 0.34f}, {-0.1f, 0.34f}}, s.Accent));
            shapes.push_back(Shape::RoundedRect({0.02f, 0.17f}, {0.4f, 0.38f}, 0.14f, s.Hat));
            shapes.push_back(Shape::Rect({0.1f, 0.18f}, {0.26f, 0.05f}, palette::Eye));
            shapes.push_back(Shape::Rect({0.04f, 0.08f}, {0.03f, 0.12f}, s.HatDark));
            shapes.push_back(Shape::Rect({0.12f, 0.08f}, {0.03f, 0.12f}, s.HatDark));
            break;
        // The remaining kinds are drawn by Body itself and add nothing here.
        default:
            break;
    }
}

// Builds from the feet up, then adds the hand and last the head, which overlaps the top of the
// torso. Both builds end at y = -0.495: -0.43 - 0.065 for the robot and -0.44 - 0.055 for the
// others. Keep the two equal when changing the feet, or the characters stand at different heights.
std::vector<Shape> Body(const CharacterStyle& s) {
    std::vector<Shape> shapes;
    if (s.Head == HeadKind::Robot) {
        shapes.push_back(Shape::RoundedRect({0, -0.43f}, {0.5f, 0.13f}, 0.06f, s.Feet));
        shapes.push_back(Shape::Circle({-0.15f, -0.43f}, 0.04f, s.BodyDark));
        shapes.push_back(Shape::Circle({0.15f, -0.43f}, 0.04f, s.BodyDark));
        shapes.push_back(Shape::Rect({0, -0.33f}, {0.16f, 0.1f}, s.Legs));
        shapes.push_back(Shape::RoundedRect({0, -0.13f}, {0.5f, 0.3f}, 0.05f, s.Body));
        shapes.push_back(Shape::Rect({0, -0.13f}, {0.3f, 0.16f}, s.BodyDark));
        shapes.push_back(Shape::Rect({-0.06f, -0.12f}, {0.06f, 0.06f}, s.Accent));
        shapes.push_back(Shape::Rect({0.07f, -0.12f}, {0.06f, 0.06f}, palette::Danger));
    } else {
        shapes.push_back(Shape::RoundedRect({-0.12f, -0.44f}, {0.2f, 0.11f}, 0.04f, s.Feet));
        shapes.push_back(Shape::RoundedRect({0.14f, -0.44f}, {0.2f, 0.11f}, 0.04f, s.Feet));
        shapes.push_back(Shape::Rect({0, -0.31f}, {0.36f, 0.18f}, s.Legs));
        shapes.push_back(Shape::RoundedRect({0, -0.1f}, {0.46f, 0.34f}, 0.08f, s.Body));
        shapes.push_back(Shape::Rect({0.02f, -0.06f}, {0.22f, 0.13f}, s.BodyDark));
        shapes.push_back(Shape::Rect({0, -0.22f}, {0.44f, 0.05f}, s.BodyDark));
        shapes.push_back(Shape::Rect({-0.1f, 0.03f}, {0.05f, 0.05f}, s.Accent));
    }
    // The hand that holds the tool.
    shapes.push_back(
        Shape::Circle({HandPivot.x, HandPivot.y}, 0.07f, s.Head == HeadKind::Robot ? s.BodyDark : s.Face));

    // There is no default, so a kind without a case gets a body with no head. A new kind drawn by
    // Head needs a case both here and there.
    switch (s.Head) {
        case HeadKind::Horned:
        case HeadKind::Bandana:
        case HeadKind::Toque:
        case HeadKind::Bubble:
        case HeadKind::Plumed:
            Head(s, shapes);
            break;
        case HeadKind::Helmet:
        case HeadKind::Cap: {
            shapes.push_back(Shape::Circle({0.02f, 0.16f}, 0.18f, s.Face));
            shapes.push_back(Shape::Circle({0.18f, 0.12f}, 0.045f, Darker(s.Face, 0.12f)));
            if (s.Beard) {
                // This beard has its own outline and colour, apart from the one in Face, so a
                // change to one does not reach the other.
                shapes.push_back(Shape::Polygon(
                    {{-0.1f, 0.1f}, {0.08f, -0.06f}, {0.2f, 0.02f}, {0.22f, 0.08f}, {-0.02f, 0.1f}},
                    palette::Beard));
            }
            shapes.push_back(Shape::Circle({0.1f, 0.18f}, 0.03f, palette::Eye));
            shapes.push_back(Dome({0.02f, 0.22f}, 0.2f, s.Hat));
            // The brim is centred at x = 0.06, forward of the dome, which spans -0.18 to 0.22. At
            // 0.48 wide it is flush at the back and stands out 0.08 in front; at 0.56 it stands
            // out 0.04 behind and 0.12 in front.
            const float brim = s.Head == HeadKind::Cap ? 0.56f : 0.48f;
            shapes.push_back(Shape::Rect({0.06f, 0.22f}, {brim, 0.05f}, s.HatDark));
            const float lamp = s.Head == HeadKind::Cap ? 0.065f : 0.045f;
            shapes.push_back(Shape::Circle({0.13f, 0.32f}, lamp, s.Accent));
            break;
        }
        case HeadKind::Robot:
            // The antenna starts at y = 0.32, exactly the top edge of the head (0.17 + 0.15), so
            // moving or resizing the head means moving this too.
            shapes.push_back(Shape::Line({{0, 0.32f}, {0, 0.46f}}, 0.03f, s.BodyDark));
            shapes.push_back(Shape::Circle({0, 0.47f}, 0.04f, palette::Danger));
            shapes.push_back(Shape::RoundedRect({0.02f, 0.17f}, {0.42f, 0.3f}, 0.07f, s.Hat));
            shapes.push_back(Shape::Rect({0.07f, 0.18f}, {0.3f, 0.1f}, s.HatDark));
            shapes.push_back(Shape::Rect({0.1f, 0.18f}, {0.2f, 0.05f}, s.Accent));
            shapes.push_back(Shape::Rect({0.16f, 0.18f}, {0.05f, 0.05f}, palette::Text));
            break;
    }
    return shapes;
}

// The tool from the pivot in the hand, its head up and to the right of the hand.
std::vector<Shape> Tool(const CharacterStyle& s) {
    // The handle is turned about its own centre. Half its length is 0.18, about 0.127 along each
    // axis, so it runs from near (0, 0), the grip, to about (0.247, 0.247). That is why the heads
    // below sit around (0.25, 0.25).
    std::vector<Shape> shapes{Shape::Rect({0.12f, 0.12f}, {0.05f, 0.36f}, s.ToolHandle).WithRotation(-45)};
    switch (s.Tool) {
        case ToolKind::Hammer:
            shapes.push_back(Shape::Rect({0.25f, 0.25f}, {0.22f, 0.12f}, s.ToolHead).WithRotation(-45));
            shapes.push_back(
                Shape::Rect({0.21f, 0.29f}, {0.22f, 0.03f}, Color::Lerp(s.ToolHead, Color::White(), 0.3f))
                    .WithRotation(-45));
            break;
        case ToolKind::Pickaxe:
            // The points mirror each other across the handle's diagonal, as (0.04, 0.34) and
            // (0.34, 0.04) do, so this head needs no rotation. Keep the pairs matched when editing
            // it.
            shapes.push_back(Shape::Polygon(
                {{0.04f, 0.34f}, {0.2f, 0.32f}, {0.32f, 0.2f}, {0.34f, 0.04f}, {0.3f, 0.18f}, {0.18f, 0.3f}},
                s.ToolHead));
            break;
        case ToolKind::Shovel:
            shapes.push_back(
                Shape::RoundedRect({0.3f, 0.3f}, {0.14f, 0.2f}, 0.05f, s.ToolHead).WithRotation(-45));
            break;
        case ToolKind::SteelHammer:
            shapes.push_back(Shape::Rect({0.25f, 0.25f}, {0.24f, 0.14f}, s.ToolHead).WithRotation(-45));
            // The band is 0.15 across against the head's 0.14, so it shows 0.005 past each side.
            // It must follow the head to stay visible.
            shapes.push_back(Shape::Rect({0.25f, 0.25f}, {0.06f, 0.15f}, s.Accent).WithRotation(-45));
            break;
    }
    return shapes;
}

// Fields not set here keep the defaults of CharacterStyle until the caller fills them in. Only
// Miner and Viking set Beard; the other styles rely on its default.
CharacterStyle MakeStyle(std::string name, HeadKind head, ToolKind tool) {
    CharacterStyle s;
    s.Name = std::move(name);
    s.Head = head;
    s.Tool = tool;
    return s;
}

}  // namespace

namespace CharacterStyles {

// Like the other styles, it is built once, on the first call, and the same object is returned from
// then on. The reference stays valid until the program ends, so callers may keep it or its
// address.
const CharacterStyle& Digger() {
    static const CharacterStyle style = [] {
        CharacterStyle s = MakeStyle("digger", HeadKind::Helmet, ToolKind::Hammer);
        s.Face = palette::Skin;
        s.Hat = palette::Helmet;
        s.HatDark = Darker(palette::Helmet, 0.25f);
        s.Body = palette::Overall;
        s.BodyDark = Darker(palette::Overall, 0.25f);
        s.Legs = Darker(palette::Overall, 0.35f);
        s.Feet = palette::Boots;
        s.Accent = palette::Lamp;
        s.ToolHead = palette::Stone;
        s.ToolHandle = palette::EarthDark;
        return s;
    }();
    return style;
}

const CharacterStyle& Miner() {
    static const CharacterStyle style = [] {
        CharacterStyle s = MakeStyle("miner", HeadKind::Cap, ToolKind::Pickaxe);
        s.Face = palette::Skin;
        s.Hat = palette::MinerHelmet;
        s.HatDark = Darker(palette::MinerHelmet, 0.3f);
        s.Body = palette::MinerShirt;
        s.BodyDark = Darker(palette::MinerShirt, 0.3f);
        s.Legs = palette::EarthDark;
        s.Feet = palette::Boots;
        s.Accent = palette::Lamp;
        s.ToolHead = palette::StoneLight;
        s.ToolHandle = palette::EarthDark;
        s.Beard = true;
        return s;
    }();
    return style;
}

const CharacterStyle& Robot() {
    static const CharacterStyle style = [] {
        CharacterStyle s = MakeStyle("robot", HeadKind::Robot, ToolKind::SteelHammer);
        s.Face = palette::Metal;
        s.Hat = palette::Metal;
        s.HatDark = palette::MetalDark;
        s.Body = palette::Metal;
        s.BodyDark = palette::MetalDark;
        s.Legs = palette::MetalDark;
        s.Feet = palette::StoneEdge;
        s.Accent = palette::Visor;
        s.ToolHead = palette::StoneLight;
        s.ToolHandle = palette::MetalDark;
        return s;
    }();
    return style;
}

// A person in clothes of two colours with a tool, the rest filled in by the caller.
CharacterStyle Dressed(std::string name, HeadKind head, ToolKind tool, Color body, Color hat) {
    // The dark shades are worked out here from body and hat. A caller that later replaces Body or
    // Hat must also set BodyDark, Legs or HatDark itself, as they do not follow.
    CharacterStyle s = MakeStyle(std::move(name), head, tool);
    s.Face = palette::Skin;
    s.Hat = hat;
    s.HatDark = Darker(hat, 0.3f);
    s.Body = body;
    s.BodyDark = Darker(body, 0.3f);
    s.Legs = Darker(body, 0.45f);
    s.Feet = palette::Boots;
    s.Accent = palette::Lamp;
    s.ToolHead = palette::StoneLight;
    s.ToolHandle = palette::EarthDark;
    return s;
}

const CharacterStyle& Viking() {
    static const CharacterStyle style = [] {
        CharacterStyle s =
            Dressed("viking", HeadKind::Horned, ToolKind::Hammer, Color::Hex(0x8a5a3a), palette::Metal);
        // Colours both the band of the horned helmet and the beard, in place of the darkened metal
        // that Dressed derived.
        s.HatDark = Color::Hex(0xe0a030);
        s.Accent = palette::DragonHorn;
        s.Beard = true;
        s.ToolHead = palette::MetalDark;
        return s;
    }();
    return style;
}

const CharacterStyle& Pirate() {
    static const CharacterStyle style = [] {
        CharacterStyle s =
            Dressed("pirate", HeadKind::Bandana, ToolKind::Shovel, Color::Hex(0xf0ece0), palette::Danger);
        s.BodyDark = Color::Hex(0x2a2a40);
        s.Legs = Color::Hex(0x2a2a40);
        s.Accent = palette::Text;
        s.ToolHead = palette::Metal;
        return s;
    }();
    return style;
}

const CharacterStyle& Cook() {
    static const CharacterStyle style = [] {
        CharacterStyle s =
            Dressed("cook", HeadKind::Toque, ToolKind::Hammer, Color::Hex(0xf4f4f4), Color::Hex(0xffffff));
        s.HatDark = Color::Hex(0xcfd4dc);
        s.BodyDark = Color::Hex(0xd94f70);
        s.Legs = Color::Hex(0x3a3a48);
        s.Accent = Color::Hex(0xd94f70);
        s.ToolHead = Color::Hex(0xc8874a);
        return s;
    }();
    return style;
}

const CharacterStyle& Astronaut() {
    static const CharacterStyle style = [] {
        CharacterStyle s = Dressed("astronaut", HeadKind::Bubble, ToolKind::SteelHammer, Color::Hex(0xe8ecf2),
                                   Color::Hex(0xe8ecf2));
        s.HatDark = Color::Hex(0xb0b8c8);
        s.BodyDark = Color::Hex(0xf07a2e);
        s.Legs = Color::Hex(0xc0c8d6);
        s.Feet = Color::Hex(0x7c8494);
        // Used twice: at 0.35 alpha as the glass over the face, and opaque for the badge on the
        // chest and the band of the steel hammer.
        s.Accent = palette::Visor;
        return s;
    }();
    return style;
}

const CharacterStyle& Knight() {
    static const CharacterStyle style = [] {
        CharacterStyle s =
            Dressed("knight", HeadKind::Plumed, ToolKind::SteelHammer, palette::StoneLight, palette::Bars);
        s.HatDark = palette::StoneDark;
        s.BodyDark = Color::Hex(0x3f5fd1);
        s.Legs = palette::Stone;
        s.Feet = palette::StoneDark;
        // Colours the plume, the chest badge and the band around the hammer's head together.
        s.Accent = palette::Danger;
        return s;
    }();
    return style;
}

// Matches the whole name, upper and lower case being distinct. The first call builds all seven
// listed styles, since the list is filled before the loop compares anything. A new style must be
// added to the list to be found.
const CharacterStyle& ForName(std::string_view name) {
    for (const CharacterStyle* s :
         {&Miner(), &Robot(), &Viking(), &Pirate(), &Cook(), &Astronaut(), &Knight()}) {
        if (name == s->Name) return *s;
    }
    // "digger" is not in the list and arrives here too, along with empty and unknown names, so the
    // caller always gets a usable style.
    return Digger();
}

}  // namespace CharacterStyles

CharacterLook AddCharacterLooks(engine::Object* model, const CharacterStyle& style) {
    CharacterLook look;
    // Without a model nothing is created and the look comes back with no surfaces.
    if (!model) return look;
    engine::SpriteRenderer* body = SpriteOn(model, 0);
    body->SetShapes(Body(style));
    look.Surfaces.push_back(body);

    // An existing "Hammer" child is reused and keeps its position; only a newly made one is placed
    // at the hand. Dressing a model again therefore changes the shapes without adding a second
    // tool.
    engine::Object* hammer = model->Find("Hammer");
    if (!hammer) {
        hammer = engine::Object::Create("Hammer", model);
        hammer->SetLocalPosition(HandPivot);
    }
    engine::SpriteRenderer* tool = SpriteOn(hammer, 1);
    // Tool's shapes are laid out around this object's origin, so turning the object swings the
    // tool about the hand.
    tool->SetShapes(Tool(style));
    look.Surfaces.push_back(tool);
    look.Hammer = hammer;
    return look;
}

}  // namespace game
