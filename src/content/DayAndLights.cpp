/*
 * Sets up the changing light of the game scene and the pictures behind its blocks. The day cycle
 * comes first, because it owns the render targets that the light camera's ambient fill and the
 * overlay use as pictures. Lights gather in a small map that is multiplied over the world, and two
 * small components keep that overlay fitted to the camera and switched off when it would change
 * nothing. The background sets are separate: they are prefabs whose lanterns join the same
 * lighting through the lights layer.
 */
#include "content/DayAndLights.h"

#include <iterator>
#include <memory>
#include <string>

#include "content/Palette.h"
#include "content/looks/SortingLayers.h"
#include "engine/core/Layers.h"
#include "engine/render/BlendModes.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shape.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "flow/Game.h"
#include "game/CopyCameraAspect.h"
#include "game/Layer.h"
#include "world/Background.h"
#include "world/WorldCustomizer.h"
#include "world/ambience/SceneDressing.h"
#include "world/lights/LightCircle.h"
#include "world/lights/LightsCameraCustomizer.h"
#include "world/lights/LightsPostProcessor.h"

namespace game {

namespace {

namespace palette = content::palette;
using engine::Color;
using engine::Object;
using engine::Shape;

// The light map is drawn at an eighth of the screen's size: light is soft, and its passes are cheap.
constexpr int LightMapWidth = 68;
constexpr int LightMapHeight = 120;
// One turn of the cycle (four keyframes) in a real day.
constexpr float CycleUnitsPerSecond = 4.0f / 86400.0f;

// One colour fills the whole texture, so a sample gives the same result wherever it is taken.
std::shared_ptr<engine::Texture> Flat(const std::string& name, const Color& c) {
    auto t = std::make_shared<engine::Texture>(name, 4, 4);
    t->Fill(c);
    return t;
}

// Without a depth argument the target has no depth buffer; the light map is the one target here
// that asks for it.
std::shared_ptr<engine::RenderTexture> Target(const std::string& name, int w, int h, int depth = 0) {
    return std::make_shared<engine::RenderTexture>(w, h, depth, engine::RenderTextureFormat::ARGB32, name);
}

// The ambient colour is used twice, as a keyframe texture in BuildCycle and as a number in
// AmbientAt. Both read it from this table, so the overlay's test cannot drift from the colours
// handed to the cycle.
struct KeyColours {
    const char* name;
    Color palette, sky, ambient, stars;
};

// The light that reaches into the shaft at each time of day: blue night, rosy dawn, white day, amber dusk.
constexpr KeyColours Keys[] = {
    {"Night", Color::Hex(0x5a6290), Color::Hex(0x0b1030), Color(0.36f, 0.4f, 0.62f), Color(1, 1, 1, 0.8f)},
    {"Dawn", Color::Hex(0xe0a890), Color::Hex(0xf0a070), Color(0.82f, 0.7f, 0.66f), Color(1, 1, 1, 0.2f)},
    {"Day", Color::Hex(0xffffff), Color::Hex(0x8cc8ff), Color(1, 1, 1), Color(1, 1, 1, 0)},
    {"Dusk", Color::Hex(0xd08a70), Color::Hex(0xc06848), Color(0.74f, 0.58f, 0.56f), Color(1, 1, 1, 0.3f)},
};

// Keeps the light map laid over exactly what the camera sees, as the camera's size follows the screen.
class FitToCamera : public engine::Component {
public:
    engine::Ref<engine::Camera> Camera;
    engine::Ref<engine::SpriteRenderer> Overlay;

    void OnLateTick() override {
        engine::Camera* camera = Camera.Get();
        engine::SpriteRenderer* overlay = Overlay.Get();
        if (!camera || !overlay) return;
        // The orthographic size is half the visible height: a size of 8 with an aspect of 0.5
        // gives a picture 16 high and 8 wide.
        const float height = 2 * camera->OrthographicSize();
        overlay->SetPictureSize({height * camera->Aspect(), height});
    }
};

// The ambient light of the cycle's position, as the keyframes' colours blend into LightsSkyTarget.
Color AmbientAt(const WorldCustomizer& day) {
    Color c(0, 0, 0, 1);
    // Index k must mean the same keyframe here and in DayKeyframes, which BuildCycle fills in the
    // order of Keys. With Night and Day at a factor of 0.5 each, red is 0.5 * 0.36 + 0.5 * 1 =
    // 0.68.
    for (int k = 0; k < static_cast<int>(std::size(Keys)); ++k) {
        const float f = day.KeyframeFactor(k);
        c = Color(c.r + f * Keys[k].ambient.r, c.g + f * Keys[k].ambient.g, c.b + f * Keys[k].ambient.b, 1);
    }
    return c;
}

// Lights only add to the ambient light, so under a full one the light map is white throughout and
// multiplying the world by it changes nothing: the overlay is left out then (by day, most of all).
class SkipUnderFullLight : public engine::Component {
public:
    engine::Ref<WorldCustomizer> Day;
    engine::Ref<engine::SpriteRenderer> Overlay;

    void OnLateTick() override {
        const WorldCustomizer* day = Day.Get();
        engine::SpriteRenderer* overlay = Overlay.Get();
        if (!day || !overlay) return;
        // Half an 8-bit step below one, about 0.998: anything from there up rounds to 255, so
        // small errors in the weighted sum do not keep the overlay on.
        constexpr float full = 1 - 0.5f / 255;
        // A custom keyframe brings its own light texture, whose colour AmbientAt does not know, so
        // the overlay stays on as long as that keyframe has any share.
        const bool custom =
            day->CustomKeyframe && day->CustomKeyframe->LightsSky && day->CustomKeyframeAlpha > 0;
        const Color ambient = AmbientAt(*day);
        // One channel below full is enough to tint the world. Only the renderer is switched, not
        // its object, so this component can go on ticking and turn the overlay back on at dusk.
        overlay->SetEnabled(custom || ambient.r < full || ambient.g < full || ambient.b < full);
    }
};

WorldCustomizer* BuildCycle(Game& game) {
    Object* o = Object::Create("DayCycle", &game.Owner());
    auto* day = o->AddComponent<WorldCustomizer>();
    for (const KeyColours& k : Keys) {
        const std::string n = k.name;
        // The order within the braces is that of the keyframe's fields: palette, sky, lights,
        // stars. The order of the pushes sets the index that KeyframeFactor is asked for.
        day->DayKeyframes.push_back({Flat(n + "Palette", k.palette), Flat(n + "Sky", k.sky),
                                     Flat(n + "LightsSky", k.ambient), Flat(n + "Stars", k.stars)});
    }
    day->PaletteTarget = Target("PaletteTarget", 4, 4);
    day->SkyGradientTarget = Target("SkyGradientTarget", 4, 4);
    day->LightsSkyTarget = Target("LightsSkyTarget", 4, 4);
    day->StarsGradientTarget = Target("StarsGradientTarget", 4, 4);
    day->LightMap = Target("LightMap", LightMapWidth, LightMapHeight, 24);
    day->LightDirMap = Target("LightDirMap", LightMapWidth, LightMapHeight);
    // At four units in 86400 seconds one keyframe lasts 21600 seconds, or six hours. Loading uses
    // the same speed, so the hour does not jump ahead meanwhile.
    day->DayCycleSpeed = CycleUnitsPerSecond;
    day->LoadingCycleSpeed = CycleUnitsPerSecond;
    game.CurrentCustomizer = day;
    return day;
}

// Builds both ends of the light map: the camera that sees the lights, and the overlay that
// multiplies the map into the game camera's view. Both hang under the game camera and so move with
// it. The targets in day must already exist.
void BuildLightCamera(Game& game, engine::Camera& gameCamera, WorldCustomizer& day) {
    const int lights = Layer::Lights();
    Object* o = Object::Create("LightCamera", &gameCamera.Owner());
    o->AddComponent<DisableOnLowPerformance>();
    auto* camera = o->AddComponent<engine::Camera>();
    // A lower depth renders earlier, so the lights are drawn before the game camera's picture
    // needs them.
    camera->SetDepth(gameCamera.Depth() - 1);
    // This camera sees the lights layer alone; BuildDayAndLights takes the same layer away from
    // the game camera.
    camera->SetCullingMask(1 << lights);
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    // Black adds nothing, so what ends up in the map comes from the ambient fill and the lights.
    camera->SetBackgroundColor(Color(0, 0, 0, 1));
    auto* shape = o->AddComponent<CopyCameraAspect>();
    shape->Source = &gameCamera;
    shape->Target = camera;
    auto* post = o->AddComponent<LightsPostProcessor>();
    post->BleedMaterial =
        std::make_shared<engine::Material>(std::string(engine::shaders::LightBleed), "Bleed");
    post->BlurMaterial = std::make_shared<engine::Material>(std::string(engine::shaders::LightBlur), "Blur");
    post->BleedPasses = 1;
    post->BlurPass = 1;
    game.LightsPostProcessor = post;
    o->AddComponent<LightsCameraCustomizer>();

    // The ambient light of the hour fills the map first; the lights add to it.
    Object* ambient = Object::Create("Ambient", o);
    ambient->SetLayer(lights);
    ambient->SetLocalPosition({0, 0, 20});
    auto* fill = ambient->AddComponent<engine::SpriteRenderer>();
    // The size of 60 by 60 holds until FitToCamera first runs and fits the fill to the light
    // camera's view.
    fill->SetPicture(day.LightsSkyTarget, {60, 60});
    // The backdrop layer puts the fill beneath the lights, which are added on top of it.
    fill->SetSortingLayer(sorting::Backdrop);
    auto* fitFill = ambient->AddComponent<FitToCamera>();
    fitFill->Camera = camera;
    fitFill->Overlay = fill;

    // The light map laid over the world, in front of everything the world draws.
    Object* overlay = Object::Create("LightMapOverlay", &gameCamera.Owner());
    // The light camera carries the same component, so that the map and its use are switched
    // together.
    overlay->AddComponent<DisableOnLowPerformance>();
    overlay->SetLocalPosition({0, 0, 1});
    auto* multiply = overlay->AddComponent<engine::SpriteRenderer>();
    multiply->SetSharedMaterial(
        std::make_shared<engine::Material>(std::string(engine::shaders::LightsMultiply), "LightMapOverlay"));
    // The same formula as in FitToCamera, so the overlay already covers the view before the first
    // late tick.
    multiply->SetPicture(day.LightMap, {2 * gameCamera.OrthographicSize() * gameCamera.Aspect(),
                                        2 * gameCamera.OrthographicSize()});
    multiply->SetSortingLayer(sorting::Effects + 5);
    auto* fit = overlay->AddComponent<FitToCamera>();
    fit->Camera = &gameCamera;
    fit->Overlay = multiply;
    auto* skip = overlay->AddComponent<SkipUnderFullLight>();
    skip->Day = &day;
    skip->Overlay = multiply;
}

// A background piece: shapes on the dressing layer, a little behind the blocks.
engine::PrefabRef Piece(const std::string& name, std::vector<Shape> shapes, bool lantern = false) {
    // The name, shapes and lantern flag are captured by value, since the builder runs after Piece
    // has returned and its arguments are gone.
    return engine::MakePrefab(name, [name, shapes, lantern](Object* parent) {
        Object* o = Object::Create(name, parent);
        o->SetLocalPosition({0, 0, 0.5f});
        auto* look = o->AddComponent<engine::SpriteRenderer>();
        for (const Shape& s : shapes)
            look->AddShape(s);
        look->SetSortingLayer(sorting::Dressing);
        look->SetStaticShapes(true);
        if (lantern) {
            Object* glow = Object::Create("Light", o);
            // On the lights layer the glow is seen by the light camera and not by the game camera,
            // while the lantern's own shapes stay on the parent and are drawn with the world.
            glow->SetLayer(Layer::Lights());
            auto* light = glow->AddComponent<LightCircle>();
            light->staticMask = Layer::CubeMask();
            light->maxRange = 5;
            auto* fan = glow->AddComponent<engine::MeshRenderer>();
            fan->SetSharedMaterial(std::make_shared<engine::Material>(
                std::string(engine::shaders::LightsAdditive), "LanternLight"));
            fan->SetColor(Color(0.75f, 0.55f, 0.3f, 1));
        }
        return o;
    });
}

// The mortar-lined rock behind every cell inside the walls.
std::vector<Shape> WallShapes() {
    // The square fills its cell so that neighbours join without a gap. The inner block of 0.9
    // leaves 0.05 of mortar on each side, a seam of 0.1 between two cells.
    return {Shape::Rect({0, 0}, {1, 1}, palette::ShaftRock),
            Shape::RoundedRect({0, 0}, {0.9f, 0.9f}, 0.12f, palette::ShaftLight),
            Shape::Circle({-0.2f, 0.15f}, 0.06f, palette::ShaftDust),
            Shape::Circle({0.22f, -0.2f}, 0.05f, palette::ShaftDust)};
}

// Columns and rows must match the area that the piece's shapes cover, counted from the cell at its
// origin to the right and down. The prefab must not be null, as its name is read here.
Background::Feature Feature(const engine::PrefabRef& prefab, int columns, int rows, float weight,
                            AlignmentType alignment = AlignmentType::None, bool whenLoading = true) {
    Background::Feature f;
    f.Object = prefab;
    f.name = prefab->Name();
    f.Columns = columns;
    f.Rows = rows;
    f.PoolSize = 4;
    f.Weight = weight;
    f.AlignmentType = alignment;
    f.UseWhenLoading = whenLoading;
    return f;
}

engine::PrefabRef Set(const std::string& name, float chance, std::vector<Background::Feature> features) {
    return engine::MakePrefab(name, [name, chance, features](Object* parent) {
        Object* o = Object::Create(name, parent);
        auto* b = o->AddComponent<Background>();
        // Each built set gets its own copy of the feature list, while the prefabs in it are the
        // ones passed to Set.
        b->Features = features;
        b->FeatureChance = chance;
        // The wall goes through Piece like the features do, so it gets the same depth and sorting
        // layer.
        b->Wall = engine::MakePrefab(Background::WallKey, [](Object* p) {
            return Piece(Background::WallKey, WallShapes())->Build(p);
        });
        b->PoolSize = 60;
        return o;
    });
}

}  // namespace

void BuildDayAndLights(Game& game, engine::Camera& gameCamera) {
    WorldCustomizer* day = BuildCycle(game);
    // Clears the one bit of the lights layer and keeps the rest of the mask. Otherwise the glows
    // would also be drawn straight into the world, on top of their effect through the map.
    gameCamera.SetCullingMask(gameCamera.CullingMask() & ~(1 << Layer::Lights()));
    BuildLightCamera(game, gameCamera, *day);
}

std::vector<engine::PrefabRef> BackgroundSets() {
    const Color root = palette::EarthDark;
    // Like the other pieces, it starts with a rectangle of rock over all its cells, so that it can
    // take the place of the plain wall there.
    const auto lantern = Piece("Lantern",
                               {Shape::Rect({0, 0}, {1, 1}, palette::ShaftRock),
                                Shape::Line({{0, 0.5f}, {0, 0.2f}}, 0.04f, palette::StoneDark),
                                Shape::RoundedRect({0, 0}, {0.32f, 0.42f}, 0.08f, palette::Fire),
                                Shape::RoundedRect({0, 0}, {0.2f, 0.28f}, 0.06f, palette::CoinShine)},
                               true);
    const auto roots = Piece("Roots", {Shape::Rect({0, -0.5f}, {1, 2}, palette::ShaftRock),
                                       Shape::Line({{0, 0.5f}, {-0.15f, -0.4f}}, 0.1f, root),
                                       Shape::Line({{-0.15f, -0.4f}, {0.1f, -1.3f}}, 0.07f, root),
                                       Shape::Line({{-0.05f, 0}, {0.3f, -0.6f}}, 0.05f, root)});
    // The backing is centred at (0.5, -0.5) and is 2 by 2, so it spans -0.5 to 1.5 across and -1.5
    // to 0.5 down: the origin's cell is the top left of four, matching the 2 and 2 given to
    // Feature.
    const auto crystals =
        Piece("Crystals", {Shape::Rect({0.5f, -0.5f}, {2, 2}, palette::ShaftRock),
                           Shape::Polygon({{-0.3f, -1.4f}, {0.0f, 0.2f}, {0.3f, -1.4f}}, palette::Gift),
                           Shape::Polygon({{0.3f, -1.4f}, {0.7f, -0.3f}, {1.0f, -1.4f}}, palette::GiftDark),
                           Shape::Polygon({{0.9f, -1.4f}, {1.2f, -0.8f}, {1.4f, -1.4f}}, palette::Gift)});
    const auto fossil =
        Piece("Fossil", {Shape::Rect({0.5f, 0}, {2, 1}, palette::ShaftRock),
                         Shape::Circle({0, 0}, 0.28f, palette::StoneDark),
                         Shape::Circle({0, 0}, 0.16f, palette::ShaftRock),
                         Shape::Line({{0.25f, 0}, {1.1f, 0.05f}}, 0.07f, palette::StoneDark)});
    // The sets share the pieces but weigh them differently. The roots are kept out of loading in
    // the first set and allowed in the second, and only the first has crystals.
    return {
        Set("CaveDressing", 0.12f,
            {Feature(lantern, 1, 1, 1.2f), Feature(roots, 1, 2, 1, AlignmentType::None, false),
             Feature(crystals, 2, 2, 0.5f, AlignmentType::Left), Feature(fossil, 2, 1, 0.6f)}),
        Set("MineDressing", 0.1f,
            {Feature(lantern, 1, 1, 2), Feature(fossil, 2, 1, 0.8f), Feature(roots, 1, 2, 0.6f)}),
    };
}

}  // namespace game
