/*
 * Builds the looks of blocks, spikes and coins out of flat shapes. For most blocks a LookBuilder
 * makes a "Model" object under the block, hangs one or more visuals with TileParts on it, fills
 * them with named pieces, and then Sort files the pieces and sets which show at first; spikes and
 * coins are a single sprite on the model. The result is a BlockLook, which gathers the model, the
 * sprites and, where there are any, the glow and the light rays. The block's own components must
 * be added before its look is built, because the functions here look them up to link them with the
 * pieces, and skip that link when one is absent.
 */
#include "content/looks/BlockLooks.h"

#include <memory>
#include <string>
#include <utility>

#include "content/Palette.h"
#include "content/Sounds.h"
#include "content/looks/ParticleLook.h"
#include "content/looks/SortingLayers.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Shape.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Object.h"
#include "objects/BarsCube.h"
#include "objects/CrackedCube.h"
#include "objects/GiftCube.h"
#include "objects/StoreCube.h"
#include "world/Breakable.h"
#include "world/CoinGlow.h"
#include "world/TileParts.h"
#include "world/WorldObject.h"

namespace game {

namespace {

namespace palette = content::palette;
using engine::Color;
using engine::Object;
using engine::Shape;
using engine::Vector2;

// A hair over a cell, so that neighbouring middles never leave a line of background between them.
constexpr float BodySize = 1.02f;
// The dark line along an open side.
constexpr float Edge = 0.06f;

// The tones of one block material: its face, the light on its top, the shade at its bottom and
// right, and the outline of its open sides.
struct Material {
    Color Body;
    Color Light;
    Color Shade;
    Color Outline;
    // Heights of the light and shade bands, in cells, measured inward from the outline rather than
    // from the cell's edge.
    float TopBand = 0.1f;
    float DownBand = 0.13f;
};

constexpr Material Earth{palette::Earth, palette::EarthLight, palette::EarthDark, palette::EarthEdge};
constexpr Material StoneBlock{palette::Stone, palette::StoneLight, palette::StoneDark, palette::StoneEdge};
// Thinner bands than the default, since the bricks already draw a mortar line along the top.
constexpr Material WallBlock{palette::Wall,      palette::Stone, palette::WallMortar,
                             palette::StoneEdge, 0.07f,          0.1f};
constexpr Material Cracked{palette::Sand, palette::SandLight, palette::Earth, palette::EarthEdge};
constexpr Material PushBlock{palette::Push, palette::PushLight, palette::PushDark, Color::Hex(0x33204c)};
constexpr Material GiftBlock{palette::Gift, Color::Hex(0x86daf2), palette::GiftDark, Color::Hex(0x144a5e)};
constexpr Material StoreFrame{palette::Stone, palette::StoneLight, palette::StoneDark, palette::StoneEdge};
// Shade and outline are the same tone, so on an open lower side the band and the line merge into
// one dark strip 0.19 high.
constexpr Material BarsFrame{palette::StoneDark, palette::Stone, palette::StoneEdge, palette::StoneEdge};

Shape Body(const Material& m) {
    return Shape::Rect({0, 0}, {BodySize, BodySize}, m.Body);
}

Shape Box(float x, float y, float w, float h, const Color& c) {
    return Shape::Rect({x, y}, {w, h}, c);
}

// Builds one block's look: the model, its side-drawing visuals and their pieces.
class LookBuilder {
public:
    // The WorldObject is looked up once, here; one added to the block later would not get the
    // visuals. Without one the look is still built, but its visuals belong to no tile.
    explicit LookBuilder(Object& b) : block(b), wo(b.GetComponent<WorldObject>()) {
        look.Model = Object::Create("Model", &block);
    }

    // A side-drawing visual under the model, handed to the block.
    Object* Visual(const std::string& name, TileParts** partsOut = nullptr) {
        // A block may have several visuals, as the unbreakable one does for its brackets; each has
        // its own TileParts and is listed with the WorldObject.
        Object* visual = Object::Create(name, look.Model);
        auto* parts = visual->AddComponent<TileParts>();
        parts->Tile = wo;
        if (wo) wo->TileParts.emplace_back(parts);
        if (partsOut) *partsOut = parts;
        return visual;
    }

    // Makes one sprite object and records it in the look's surfaces, so that code working on the
    // whole look reaches it. The shapes are marked static and are meant to stay as given here.
    Object* Piece(Object* parent, const std::string& name, int layer, int order, std::vector<Shape> shapes) {
        Object* o = Object::Create(name, parent);
        auto* sprite = o->AddComponent<engine::SpriteRenderer>();
        sprite->SetSortingLayer(layer);
        sprite->SetSortingOrder(order);
        sprite->SetShapes(std::move(shapes));
        sprite->SetStaticShapes(true);
        look.Surfaces.push_back(sprite);
        return o;
    }

    // For pieces of the block's body. The name matters: nothing else passed here tells a top piece
    // from a lower one, or an ornament from a joint, when TileParts sorts them.
    Object* BlockPiece(Object* parent, const std::string& name, int order, std::vector<Shape> shapes) {
        return Piece(parent, name, sorting::Blocks, order, std::move(shapes));
    }

    // The four open-side pieces of a material: light and outline on top, shade and outline below,
    // outlines at the sides. Every shape is a rectangle fill, the cheapest thing to draw.
    void Edges(Object* visual, const Material& m) {
        const float h = 0.5f;
        // With the default band of 0.1, the outline covers 0.44 to 0.5 and the light lies right
        // under it, from 0.34 to 0.44.
        BlockPiece(visual, "Top", sorting::block::Band,
                   {Box(0, h - Edge - m.TopBand * 0.5f, 1, m.TopBand, m.Light),
                    Box(0, h - Edge * 0.5f, 1, Edge, m.Outline)});
        // The mirror of the top: outline from -0.5 to -0.44, then the shade up to -0.31 with the
        // default band of 0.13.
        BlockPiece(visual, "Down", sorting::block::Band,
                   {Box(0, -h + Edge + m.DownBand * 0.5f, 1, m.DownBand, m.Shade),
                    Box(0, -h + Edge * 0.5f, 1, Edge, m.Outline)});
        // The side lines run the full height and so cross the top and lower bands at the corners,
        // which is why they have a sorting order of their own.
        BlockPiece(visual, "Left", sorting::block::Edge, {Box(-h + Edge * 0.5f, 0, Edge, 1, m.Outline)});
        BlockPiece(visual, "Right", sorting::block::Edge, {Box(h - Edge * 0.5f, 0, Edge, 1, m.Outline)});
    }

    // Sorts the pieces into the lists, then shows the first middle and every side piece, which is
    // how a block that was never placed on a grid looks (a lone block).
    static void Sort(Object* visual) {
        auto* parts = visual->GetComponent<TileParts>();
        // Must come after the visual's last piece, since the lists read below are filled here.
        parts->Initialize();
        for (size_t i = 0; i < parts->Mid.size(); ++i) {
            if (Object* o = parts->Mid[i].Get()) o->SetActive(i == 0);
        }
        // The middles for a ledge stay hidden on a lone block, which sticks out of no wall.
        for (const auto* list : {&parts->MidOutleft, &parts->MidOutright}) {
            for (const auto& ref : *list) {
                if (Object* o = ref.Get()) o->SetActive(false);
            }
        }
        for (TileSide side : {TileSide::Left, TileSide::Right, TileSide::Top, TileSide::Down}) {
            const auto& sides = parts->Parts[static_cast<size_t>(side)].Sides;
            // A visual may have no pieces for a side, as the brackets have none; front on an empty
            // list would be undefined.
            if (!sides.empty()) {
                if (Object* o = sides.front().Get()) o->SetActive(true);
            }
        }
    }

    // The glow of a block full of coins: gold nuggets in the block and a halo spilling over its
    // neighbours, shown by CoinGlow.
    void CoinGlowPiece() {
        // Hangs on the model and not on a visual, so that Sort does not take its pieces for parts
        // of the tile.
        Object* glow = Object::Create("CoinGlow", look.Model);
        // The halo is 1.3 wide and so reaches 0.15 into each neighbour. The two rectangles overlap
        // in the middle, where two layers of 0.2 opacity add up to about 0.36, against 0.2 at the
        // rim.
        Piece(glow, "Halo", sorting::Pickups, -1,
              {Shape::RoundedRect({0, 0}, {1.3f, 1.3f}, 0.3f, palette::CoinHalo),
               Shape::RoundedRect({0, 0}, {1.0f, 1.0f}, 0.2f, palette::CoinHalo)});
        Piece(glow, "Nuggets", sorting::Blocks, sorting::block::Overlay,
              {Shape::RoundedRect({-0.2f, 0.14f}, {0.2f, 0.14f}, 0.05f, palette::Coin),
               Shape::RoundedRect({0.18f, -0.06f}, {0.16f, 0.12f}, 0.04f, palette::Coin),
               Shape::RoundedRect({-0.08f, -0.24f}, {0.14f, 0.1f}, 0.04f, palette::CoinDark),
               Box(-0.24f, 0.17f, 0.05f, 0.04f, palette::CoinShine),
               Box(0.15f, -0.03f, 0.04f, 0.03f, palette::CoinShine)});
        // Hidden from the start; the CoinGlow component gets the object to switch. This adds a
        // component to the block, so call it once for a block.
        glow->SetActive(false);
        auto* component = block.AddComponent<CoinGlow>();
        component->Activate = glow;
        look.Glow = glow;
    }

    Object& block;
    // Null when the block has no WorldObject.
    WorldObject* wo;
    // Filled as pieces are made and copied out by the functions below when they return, so it must
    // be complete by then.
    BlockLook look;
};

// Dressed stone, one course per cell: the mortar along the top and one upright joint, whose place
// varies, so that a column of walls reads as laid stone.
std::vector<Shape> Bricks(const Material& m, float joint) {
    // The small highlight sits in the middle of the stone left of the joint: that stone runs from
    // -0.5 to the joint, so its middle is half the joint less 0.25. A joint at 0.2 puts it at
    // -0.15.
    return {Body(m), Box(0, 0.475f, 1, 0.05f, palette::WallMortar),
            Box(joint, 0, 0.05f, 0.95f, palette::WallMortar),
            Box(joint * 0.5f - 0.25f, 0.38f, 0.22f, 0.05f, m.Light)};
}

// The body goes in first because later shapes are drawn over earlier ones. An inset of 0.22 puts
// the four rivets at 0.28 from the centre, just clear of the light band, which begins at 0.34.
std::vector<Shape> Rivets(const Material& m, float inset) {
    const float d = 0.5f - inset;
    std::vector<Shape> shapes{Body(m)};
    for (float x : {-d, d}) {
        for (float y : {-d, d})
            shapes.push_back(Box(x, y, 0.09f, 0.09f, m.Shade));
    }
    return shapes;
}

// Pebbles and moss on top, roots below, a stone in the side: the earth's ornaments.
void EarthOrnaments(LookBuilder& b, Object* visual) {
    using sorting::block::Ornament;
    b.BlockPiece(visual, "Top Ornament Pebbles", Ornament,
                 {Shape::RoundedRect({-0.2f, 0.46f}, {0.22f, 0.13f}, 0.05f, palette::Stone),
                  Shape::RoundedRect({0.16f, 0.47f}, {0.13f, 0.1f}, 0.04f, palette::StoneLight)});
    // The tufts start just inside the cell and rise to 0.72, well into the cell above, so they
    // suit a top side with nothing on it.
    b.BlockPiece(visual, "Top Ornament Moss", Ornament,
                 {Shape::Polygon({{-0.34f, 0.49f}, {-0.27f, 0.66f}, {-0.2f, 0.49f}}, palette::Grass),
                  Shape::Polygon({{-0.22f, 0.49f}, {-0.12f, 0.72f}, {-0.04f, 0.49f}}, palette::Moss),
                  Shape::Polygon({{0.14f, 0.49f}, {0.22f, 0.62f}, {0.3f, 0.49f}}, palette::Grass)});
    // The longest root hangs to -0.8, 0.3 into the cell below.
    b.BlockPiece(
        visual, "Down Ornament Roots", Ornament,
        {Shape::Line({{-0.16f, -0.48f}, {-0.12f, -0.64f}, {-0.2f, -0.8f}}, 0.04f, palette::EarthEdge),
         Shape::Line({{0.22f, -0.48f}, {0.26f, -0.62f}}, 0.035f, palette::EarthEdge)});
    b.BlockPiece(visual, "Left Ornament Stone", Ornament,
                 {Shape::RoundedRect({-0.42f, -0.12f}, {0.16f, 0.22f}, 0.05f, palette::Stone)});
    b.BlockPiece(visual, "Right Ornament Stone", Ornament,
                 {Shape::RoundedRect({0.42f, 0.16f}, {0.16f, 0.2f}, 0.05f, palette::StoneDark)});
}

// Seams on covered sides, so that a large mass of blocks still shows its cells faintly. Only the
// right and lower sides carry them, so each seam between two blocks is decided once.
void Seams(LookBuilder& b, Object* visual, const Color& c) {
    using sorting::block::Band;
    // Centred on the border itself, so half of the line's width lies in the neighbour. A and B
    // cover different stretches, from -0.02 to 0.3 and from -0.34 to -0.1, and do not run into
    // each other when both show.
    b.BlockPiece(visual, "Right Joint A", Band, {Box(0.5f, 0.14f, 0.045f, 0.32f, c)});
    b.BlockPiece(visual, "Right Joint B", Band, {Box(0.5f, -0.22f, 0.045f, 0.24f, c)});
    b.BlockPiece(visual, "Down Joint A", Band, {Box(-0.18f, -0.5f, 0.32f, 0.045f, c)});
    b.BlockPiece(visual, "Down Joint B", Band, {Box(0.24f, -0.5f, 0.22f, 0.045f, c)});
}

// The cracked floor's creak and the dust it sheds from its underside while it gives way.
void DressCracking(CrackedCube& cracked) {
    if (engine::AudioSource* audio = cracked.CrackingAudio.Get()) {
        // A clip that is already set is kept, while the output group is set either way.
        if (!audio->Clip()) audio->SetClip(SoundEffect(sounds::Crack));
        audio->SetOutputGroup(engine::AudioGroup::World);
    }
    engine::ParticleSystem* dust = cracked.CrackingParticles.Get();
    if (!dust) return;
    dust->Owner().SetLocalPosition({0, -0.45f, 0});
    // A burst only: emission stays on, the steady rate is none.
    dust->EmissionEnabled = true;
    // With no steady rate, nothing comes out until a burst is asked for; emission itself has to
    // stay enabled for that.
    dust->RateOverTime = 0;
    dust->Shape = engine::ParticleShape::Box;
    dust->BoxSize = {0.9f, 0.05f, 0};
    dust->StartSpeed = {0.1f, 0.5f};
    dust->StartLifetime = {0.4f, 0.8f};
    dust->StartSize = {0.05f, 0.1f};
    dust->StartColor = palette::Sand;
    dust->ColorOverLifetime = true;
    dust->ColorEnd = Color(1, 1, 1, 0);
    dust->GravityModifier = 0.4f;
    // In world space the grains already shed keep falling where they are and do not follow the
    // block.
    dust->Space = engine::SimulationSpace::World;
    AddParticleLook(*dust);
}

}  // namespace

BlockLook AddCubeLooks(Object& block) {
    LookBuilder b(block);
    TileParts* parts = nullptr;
    Object* visual = b.Visual("Earth", &parts);
    parts->OrnametChance = 0.8f;
    parts->JointChance = 0.25f;
    using sorting::block::Middle;
    // Three middles with differently placed flecks, so that neighbouring blocks need not look
    // alike. All three are whole faces, one to be shown at a time.
    b.BlockPiece(visual, "Middle A", Middle,
                 {Body(Earth), Box(-0.22f, 0.12f, 0.14f, 0.08f, palette::EarthDark),
                  Box(0.24f, -0.2f, 0.12f, 0.07f, palette::EarthDark)});
    b.BlockPiece(visual, "Middle B", Middle,
                 {Body(Earth), Box(0.12f, 0.05f, 0.18f, 0.1f, palette::EarthDark),
                  Box(-0.26f, -0.22f, 0.1f, 0.06f, palette::EarthLight)});
    b.BlockPiece(visual, "Middle C", Middle,
                 {Body(Earth), Box(-0.12f, -0.06f, 0.08f, 0.06f, palette::EarthDark),
                  Box(0.22f, 0.24f, 0.1f, 0.07f, palette::EarthDark)});
    b.Edges(visual, Earth);
    EarthOrnaments(b, visual);
    Seams(b, visual, palette::EarthDark);
    // Comes after the edges, ornaments and seams, so that all of them are in the lists.
    LookBuilder::Sort(visual);
    b.CoinGlowPiece();
    return b.look;
}

BlockLook AddUnbreakableLooks(Object& block) {
    LookBuilder b(block);
    TileParts* parts = nullptr;
    Object* visual = b.Visual("Stone", &parts);
    parts->OrnametChance = 0.6f;
    using sorting::block::Middle;
    b.BlockPiece(visual, "Middle A", Middle, Rivets(StoneBlock, 0.22f));
    {
        // The chipped face is the riveted one with two marks laid on top, so the rivets sit in the
        // same places in both.
        std::vector<Shape> chipped = Rivets(StoneBlock, 0.22f);
        chipped.push_back(Box(-0.08f, 0.06f, 0.22f, 0.05f, palette::StoneLight));
        chipped.push_back(Box(0.1f, -0.1f, 0.05f, 0.16f, palette::StoneDark));
        b.BlockPiece(visual, "Middle B", Middle, std::move(chipped));
    }
    // A ledge sticking out of a wall is the wall's own stone.
    b.BlockPiece(visual, "Middle Outleft", Middle, Bricks(WallBlock, 0.2f));
    // The joint is mirrored from the left ledge's, 0.2 against -0.2.
    b.BlockPiece(visual, "Middle Outright", Middle, Bricks(WallBlock, -0.2f));
    b.Edges(visual, StoneBlock);
    b.BlockPiece(visual, "Top Ornament Moss", sorting::block::Ornament,
                 {Shape::Polygon({{-0.3f, 0.49f}, {-0.2f, 0.62f}, {-0.1f, 0.49f}}, palette::Moss),
                  Shape::Polygon({{0.12f, 0.49f}, {0.2f, 0.58f}, {0.28f, 0.49f}}, palette::Moss)});
    LookBuilder::Sort(visual);

    // The stone bracket under a ledge, drawn behind whatever fills the cell below.
    for (bool left : {true, false}) {
        TileParts* bracket = nullptr;
        // A visual of its own, because the bracket shows under a different rule from the stone:
        // its flag limits it to a ledge on one side.
        Object* holder = b.Visual(left ? "BracketOutleft" : "BracketOutright", &bracket);
        (left ? bracket->OnlyOutLeft : bracket->OnlyOutRight) = true;
        // Mirrors the triangle. On the left it fills the corner from (-0.5, -0.5) to (-0.05, -0.5)
        // and down to (-0.5, -0.9), below the block and against the wall; on the right the x
        // values change sign.
        const float s = left ? 1.0f : -1.0f;
        b.BlockPiece(
            holder, "Middle", -1,
            {Shape::Polygon({{-0.5f * s, -0.5f}, {-0.05f * s, -0.5f}, {-0.5f * s, -0.9f}}, palette::Wall)
                 .WithOutline(palette::StoneEdge, 0.05f)});
        // Initialize alone, and not Sort, because the bracket has a single piece and the whole
        // holder starts hidden: a lone block has no bracket.
        bracket->Initialize();
        holder->SetActive(false);
    }
    return b.look;
}

BlockLook AddSideWallLooks(Object& block) {
    LookBuilder b(block);
    TileParts* parts = nullptr;
    Object* visual = b.Visual("Wall", &parts);
    parts->OrnametChance = 0.7f;
    using sorting::block::Middle;
    // The same bricks with the upright joint in three places, which is all that sets the middles
    // apart.
    b.BlockPiece(visual, "Middle A", Middle, Bricks(WallBlock, -0.15f));
    b.BlockPiece(visual, "Middle B", Middle, Bricks(WallBlock, 0.22f));
    b.BlockPiece(visual, "Middle C", Middle, Bricks(WallBlock, -0.3f));
    b.Edges(visual, WallBlock);
    using sorting::block::Ornament;
    // The side moss bulges out to 0.62, past the cell's edge. There is no ornament for the lower
    // side.
    b.BlockPiece(visual, "Right Ornament Moss", Ornament,
                 {Shape::Polygon({{0.5f, 0.3f}, {0.62f, 0.18f}, {0.5f, -0.05f}}, palette::Moss),
                  Shape::Polygon({{0.5f, -0.1f}, {0.58f, -0.2f}, {0.5f, -0.3f}}, palette::Grass)});
    b.BlockPiece(visual, "Left Ornament Moss", Ornament,
                 {Shape::Polygon({{-0.5f, 0.25f}, {-0.5f, -0.1f}, {-0.62f, 0.1f}}, palette::Moss)});
    b.BlockPiece(visual, "Top Ornament Moss", Ornament,
                 {Shape::Polygon({{-0.25f, 0.49f}, {-0.12f, 0.63f}, {0.02f, 0.49f}}, palette::Moss)});
    LookBuilder::Sort(visual);
    return b.look;
}

BlockLook AddCrackedCubeLooks(Object& block) {
    LookBuilder b(block);
    TileParts* parts = nullptr;
    Object* visual = b.Visual("Cracked", &parts);
    using sorting::block::Middle;
    const Color c = palette::Crack;
    // The main crack runs from the top edge to the bottom edge, and both branches start at corners
    // of it, so the lines join without gaps.
    b.BlockPiece(visual, "Middle A", Middle,
                 {Body(Cracked),
                  Shape::Line({{-0.08f, 0.5f}, {0.04f, 0.22f}, {-0.12f, 0.02f}, {0.1f, -0.2f}, {0.0f, -0.5f}},
                              0.06f, c),
                  Shape::Line({{-0.12f, 0.02f}, {-0.36f, -0.1f}, {-0.5f, -0.05f}}, 0.045f, c),
                  Shape::Line({{0.1f, -0.2f}, {0.32f, -0.14f}}, 0.04f, c)});
    // The same idea turned sideways: a crack from left to right, with one branch up to the top
    // edge and one down to the bottom.
    b.BlockPiece(visual, "Middle B", Middle,
                 {Body(Cracked),
                  Shape::Line({{-0.5f, 0.18f}, {-0.2f, 0.08f}, {0.0f, 0.2f}, {0.22f, -0.04f}, {0.5f, 0.02f}},
                              0.06f, c),
                  Shape::Line({{0.0f, 0.2f}, {0.06f, 0.5f}}, 0.045f, c),
                  Shape::Line({{0.22f, -0.04f}, {0.16f, -0.3f}, {0.26f, -0.5f}}, 0.045f, c)});
    b.Edges(visual, Cracked);
    LookBuilder::Sort(visual);
    b.CoinGlowPiece();
    // The sound and dust belong to the CrackedCube, so a block without that component gets the
    // drawing alone.
    if (auto* cracking = block.GetComponent<CrackedCube>()) DressCracking(*cracking);
    return b.look;
}

BlockLook AddPushCubeLooks(Object& block) {
    LookBuilder b(block);
    Object* visual = b.Visual("Push");
    const Color arrow = palette::PushLight;
    // The inner plate is 0.66 wide inside a dark 0.74 and raised by 0.02, which leaves a dark rim
    // of 0.02 above and 0.06 below, so the plate seems to stand out. The arrows point both ways
    // along the row.
    b.BlockPiece(visual, "Middle", sorting::block::Middle,
                 {Body(PushBlock), Box(0, 0, 0.74f, 0.74f, palette::PushDark),
                  Box(0, 0.02f, 0.66f, 0.66f, palette::Push),
                  Shape::Polygon({{-0.34f, 0}, {-0.1f, 0.2f}, {-0.1f, -0.2f}}, arrow),
                  Shape::Polygon({{0.34f, 0}, {0.1f, -0.2f}, {0.1f, 0.2f}}, arrow)});
    b.Edges(visual, PushBlock);
    LookBuilder::Sort(visual);
    return b.look;
}

BlockLook AddGiftCubeLooks(Object& block) {
    LookBuilder b(block);
    Object* visual = b.Visual("Gift");
    const Color ribbon = palette::Danger;
    const Color knot = Color::Hex(0xb8343a);
    // The ribbons cross at 0.08 above the centre, and both halves of the bow meet at that same
    // point.
    b.BlockPiece(visual, "Middle", sorting::block::Middle,
                 {Body(GiftBlock), Box(0, 0, 0.18f, 1, ribbon), Box(0, 0.08f, 1, 0.16f, ribbon),
                  Shape::Polygon({{0, 0.08f}, {-0.3f, 0.3f}, {-0.3f, -0.12f}}, knot),
                  Shape::Polygon({{0, 0.08f}, {0.3f, -0.12f}, {0.3f, 0.3f}}, knot),
                  Box(0, 0.08f, 0.14f, 0.14f, palette::CoinShine)});
    b.Edges(visual, GiftBlock);
    LookBuilder::Sort(visual);

    // The day's item on a badge over the knot, and the crown above the box.
    auto* gift = block.GetComponent<GiftCube>();
    // Made under the model and after Sort, so the badge is no part of the tile's middles or sides
    // and stays visible whichever sides are open.
    Object* icon = b.Piece(b.look.Model, "IconParent", sorting::Blocks, sorting::block::Ornament,
                           {Shape::Circle({0, 0}, 0.27f, palette::CoinShine).WithOutline(knot, 0.04f)});
    icon->SetLocalPosition({0, -0.04f, 0});
    // The points rise to 0.7, so the crown stands 0.2 above the cell's top.
    Object* crown = b.Piece(b.look.Model, "Crown", sorting::Blocks, sorting::block::Overlay,
                            {Shape::Polygon({{-0.24f, 0.42f},
                                             {-0.24f, 0.66f},
                                             {-0.12f, 0.52f},
                                             {0, 0.7f},
                                             {0.12f, 0.52f},
                                             {0.24f, 0.66f},
                                             {0.24f, 0.42f}},
                                            palette::Coin)});
    if (gift) {
        gift->IconParent = icon;
        // The scale for an icon put into the badge, so that it fits inside the circle of radius
        // 0.27.
        gift->IconScale = {0.55f, 0.55f, 1};
        gift->Crown = crown;
    }
    return b.look;
}

BlockLook AddStoreCubeLooks(Object& block) {
    LookBuilder b(block);
    Object* visual = b.Visual("Store");
    // A stone stall with a dark shop window and a gold sill.
    b.BlockPiece(visual, "Middle", sorting::block::Middle,
                 {Body(StoreFrame), Shape::RoundedRect({0, 0.1f}, {0.82f, 0.62f}, 0.08f, palette::ShaftDeep),
                  Box(0, -0.22f, 0.86f, 0.05f, palette::CoinDark)});
    b.Edges(visual, StoreFrame);
    LookBuilder::Sort(visual);

    auto* store = block.GetComponent<StoreCube>();
    Object* icon = b.Piece(b.look.Model, "IconParent", sorting::Blocks, sorting::block::Ornament,
                           {Shape::Circle({0, 0}, 0.26f, palette::ShaftLight)});
    // The same height as the centre of the shop window, so the item is shown in the middle of it.
    icon->SetLocalPosition({0, 0.1f, 0});

    // The price: a coin and the number drawn for the item.
    Object* price = Object::Create("CostContainer", b.look.Model);
    price->SetLocalPosition({0, -0.35f, 0});
    b.Piece(price, "Coin", sorting::Blocks, sorting::block::Overlay,
            {Shape::Circle({-0.2f, 0}, 0.09f, palette::Coin).WithOutline(palette::CoinDark, 0.025f)});
    Object* digits = Object::Create("Cost", price);
    digits->SetLocalPosition({0.06f, 0, 0});
    // The text is left empty here and handed to the StoreCube below as Cost. Unlike the sprites it
    // is not among the look's surfaces, so whatever is done to those does not touch the digits.
    auto* text = digits->AddComponent<engine::TextRenderer>();
    text->SetFontSize(2.4f);
    text->SetBold(true);
    text->SetColor(palette::TextGold);
    text->SetAnchor(engine::TextAnchor::MiddleCenter);
    text->SetSortingLayer(sorting::Blocks);
    text->SetSortingOrder(sorting::block::Overlay);

    // Watching an advertisement pays: a play sign in place of the price.
    Object* ad = Object::Create("AdContainer", b.look.Model);
    // The same place as the price, so the two must not show together; the sign starts hidden and
    // the price visible.
    ad->SetLocalPosition({0, -0.35f, 0});
    b.Piece(ad, "Play", sorting::Blocks, sorting::block::Overlay,
            {Shape::RoundedRect({0, 0}, {0.36f, 0.2f}, 0.06f, palette::Danger),
             Shape::Polygon({{-0.05f, 0.06f}, {-0.05f, -0.06f}, {0.07f, 0}}, palette::Text)});
    ad->SetActive(false);

    if (store) {
        store->IconParent = icon;
        store->IconScale = {0.55f, 0.55f, 1};
        store->Cost = text;
        store->CostContainer = price;
        store->AdContainer = ad;
        // The stall shakes when the character cannot pay: a jolt up from below, down from above.
        for (const float jolt : {0.08f, -0.08f}) {
            // Made beside the model, not under it: the track path "../Model" goes up to the block
            // and down again, so both this parent and the model's name must stay as they are.
            Object* o = Object::Create(jolt > 0 ? "NotEnoughUpSequence" : "NotEnoughDownSequence", &block);
            auto* timeline = o->AddComponent<engine::Timeline>();
            // For the jolt of 0.08 the model goes up to 0.08 at 0.06 s, down to -0.032 at 0.14 s
            // and back to 0 at 0.3 s; for -0.08 the signs are reversed. The sideways shake is the
            // same in both. The tracks start and end at 0, where the model rests.
            engine::Timeline::Builder(*timeline)
                .Duration(0.3f)
                .Float("../Model", "position.y", {{0, 0}, {0.06f, jolt}, {0.14f, -jolt * 0.4f}, {0.3f, 0}})
                .Float("../Model", "position.x", {{0, 0}, {0.1f, 0.04f}, {0.18f, -0.04f}, {0.3f, 0}});
            (jolt > 0 ? store->NotEnoughUpSequence : store->NotEnoughDownSequence) = timeline;
        }
    }
    return b.look;
}

BlockLook AddBarsCubeLooks(Object& block) {
    LookBuilder b(block);
    Object* visual = b.Visual("Bars");
    // The lighter box fills the lower part of the opening down to its edge at -0.35. The bars are
    // 0.72 long in an opening of 0.7, so their ends overlap the frame.
    std::vector<Shape> window{Body(BarsFrame), Box(0, 0, 0.7f, 0.7f, palette::ShaftDeep),
                              Box(0, -0.22f, 0.7f, 0.26f, palette::ShaftLight)};
    for (float x : {-0.2f, 0.0f, 0.2f})
        window.push_back(Box(x, 0, 0.07f, 0.72f, palette::Bars));
    window.push_back(Box(0, 0.12f, 0.72f, 0.06f, palette::Bars));
    b.BlockPiece(visual, "Middle", sorting::block::Middle, std::move(window));
    b.Edges(visual, BarsFrame);
    LookBuilder::Sort(visual);
    // Light from the window falling sideways: a wide faint beam with a brighter core. The rays are
    // the bars block's own objects when it has them (it switches them), moved under the model so that
    // a break hides them too.
    auto* bars = block.GetComponent<BarsCube>();
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the left ray and 1 the right one; the sign mirrors the shapes below.
        const float s = i == 0 ? -1.0f : 1.0f;
        Object* ray = bars ? bars->LightRays[static_cast<size_t>(i)].Get() : nullptr;
        if (ray) {
            ray->SetParent(b.look.Model, false);
        } else {
            ray = Object::Create(i == 0 ? "LightRayLeft" : "LightRayRight", b.look.Model);
            // A ray made here starts hidden and is handed to the bars block, while one the block
            // already had keeps its state.
            ray->SetActive(false);
            if (bars) bars->LightRays[static_cast<size_t>(i)] = ray;
        }
        // The shapes are drawn from the block's centre, wherever the ray object sits.
        const float x0 = ray->LocalPosition().x, y0 = ray->LocalPosition().y;
        // Mirrors the point and takes off the ray's own offset. For the left ray at x = -1, the
        // corner 0.35 becomes -0.35 + 1 = 0.65, which lands at -0.35 in the block. This holds as
        // long as the ray is neither turned nor scaled.
        auto at = [&](float x, float y) { return Vector2{x * s - x0, y - y0}; };
        // Added directly and not through Piece, which would make a new object, whereas the ray may
        // be one the block already has. That is why it is put into the surfaces by hand below.
        auto* sprite = ray->AddComponent<engine::SpriteRenderer>();
        sprite->SetSortingLayer(sorting::Hazards);
        sprite->SetSortingOrder(-1);
        // The beams start at 0.35, the side of the window, and the wide one ends at 2.3. Where the
        // core lies over it, two layers of 0.16 opacity make about 0.29.
        sprite->SetShapes(
            {Shape::Polygon({at(0.35f, 0.3f), at(2.3f, 0.7f), at(2.3f, -0.7f), at(0.35f, -0.3f)},
                            palette::Ray),
             Shape::Polygon({at(0.35f, 0.16f), at(1.4f, 0.32f), at(1.4f, -0.32f), at(0.35f, -0.16f)},
                            palette::Ray)});
        sprite->SetStaticShapes(true);
        b.look.Surfaces.push_back(sprite);
        b.look.Rays[static_cast<size_t>(i)] = ray;
    }
    return b.look;
}

// For looks that do not change with their neighbours: one sprite on the model itself, without
// TileParts. The sorting order within the layer is left at its default.
BlockLook AddSpriteLook(Object& block, int layer, std::vector<Shape> shapes) {
    BlockLook look;
    look.Model = Object::Create("Model", &block);
    auto* sprite = look.Model->AddComponent<engine::SpriteRenderer>();
    sprite->SetSortingLayer(layer);
    sprite->SetShapes(std::move(shapes));
    sprite->SetStaticShapes(true);
    look.Surfaces.push_back(sprite);
    return look;
}

BlockLook AddSpikeLooks(Object& block) {
    // The base reaches up to -0.36 and the spikes start at -0.38, so no gap shows between them.
    std::vector<Shape> shapes{Box(0, -0.43f, 0.92f, 0.14f, palette::SpikeDark)};
    // Each spike is a light and a dark half, which reads as a sharp steel cone.
    for (float x : {-0.3f, 0.0f, 0.3f}) {
        // The middle spike is the tallest. Each is 0.28 wide at a spacing of 0.3, which leaves
        // 0.02 between them.
        const float top = x == 0.0f ? 0.38f : 0.2f;
        const float w = 0.14f;
        shapes.push_back(Shape::Polygon({{x - w, -0.38f}, {x, top}, {x, -0.38f}}, palette::Spike));
        shapes.push_back(Shape::Polygon({{x, -0.38f}, {x, top}, {x + w, -0.38f}}, palette::SpikeDark));
    }
    // Added last so that the dark line is drawn over the base.
    shapes.push_back(Box(0, -0.47f, 0.92f, 0.04f, palette::StoneEdge));
    return AddSpriteLook(block, sorting::Hazards, std::move(shapes));
}

// Built like AddSpriteLook, with its shapes listed from back to front: glow, rim, face, mark and
// shine. The face is shifted 0.015 right and down, which leaves the dark rim thicker at the upper
// left, on the side of the shine.
BlockLook AddCoinLooks(Object& coin) {
    BlockLook look;
    look.Model = Object::Create("Model", &coin);
    auto* sprite = look.Model->AddComponent<engine::SpriteRenderer>();
    sprite->SetSortingLayer(sorting::Pickups);
    // Two faint discs make the glow: brighter close to the coin.
    sprite->SetShapes({Shape::Circle({0, 0}, 0.44f, palette::CoinHalo),
                       Shape::Circle({0, 0}, 0.36f, palette::CoinHalo),
                       Shape::Circle({0, 0}, 0.29f, palette::CoinDark),
                       Shape::Circle({0.015f, -0.015f}, 0.23f, palette::Coin),
                       Box(0.015f, -0.015f, 0.07f, 0.24f, palette::CoinDark),
                       Shape::Circle({-0.11f, 0.11f}, 0.05f, palette::CoinShine)});
    sprite->SetStaticShapes(true);
    look.Surfaces.push_back(sprite);
    return look;
}

}  // namespace game
