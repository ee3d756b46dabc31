/*
 * Puts together the whole "Game" scene in code and registers its builder under GameSceneName.
 * RegisterGameScene sets up the layers, sounds, kinds and triggers that the builder relies on, and
 * the engine runs BuildGameScene when the scene is loaded. The interface and the world are drawn
 * by two cameras with complementary layer masks. The helpers either return an object to be wired
 * up later or write straight into the Game component. Since they are handed the camera of the rig,
 * the rig has to exist before the game object is filled in.
 */
#include "content/GameScene.h"

#include <memory>
#include <optional>
#include <string>

#include "content/BlockKinds.h"
#include "content/CharacterScenes.h"
#include "content/DayAndLights.h"
#include "content/DragonPrefab.h"
#include "content/EnemyKinds.h"
#include "content/Palette.h"
#include "content/SectionTriggers.h"
#include "content/Sounds.h"
#include "content/looks/ItemIcons.h"
#include "content/looks/ParticleLook.h"
#include "content/looks/ShaftBackground.h"
#include "content/looks/SortingLayers.h"
#include "content/screens/Screens.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Layers.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Shape.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "flow/Game.h"
#include "game/GameCamera.h"
#include "game/Pool.h"
#include "game/ProjectLayers.h"
#include "objects/BombDef.h"
#include "objects/Chicken.h"
#include "objects/CoinMagnetDef.h"
#include "objects/FortuneDef.h"
#include "player/ArmorDef.h"
#include "player/ChickenDef.h"
#include "player/DiggerHost.h"
#include "player/FireWeaponDef.h"
#include "player/GameInput.h"
#include "player/HardBootsDef.h"
#include "player/HeavyBootsDef.h"
#include "player/ParachuteDef.h"
#include "progression/GiftManager.h"
#include "progression/LocalNotifications.h"
#include "progression/MissionManager.h"
#include "progression/MissionTable.h"
#include "progression/TutorialHost.h"
#include "services/AchievementManager.h"
#include "services/AdManager.h"
#include "services/ForceUpdateManager.h"
#include "services/GameServices.h"
#include "services/PromoCodeLinkHandler.h"
#include "services/PushMessaging.h"
#include "ui/Gui.h"
#include "ui/GuiHost.h"
#include "ui/GuiViews.h"
#include "world/Breakable.h"
#include "world/SectionContainer.h"
#include "world/SectionLibrary.h"
#include "world/Walker.h"
#include "world/World.h"
#include "world/WorldHost.h"

namespace game {

namespace {

namespace palette = content::palette;
using engine::Object;

// Far from the world, so that nothing of the interface meets the world's colliders.
const engine::Vector3 GuiOrigin{1000, 0, 0};
// The height the interface camera shows, in world units. An orthographic size is half the visible
// height, so the camera gets 12.8 / 2 = 6.4.
constexpr float GuiUnitsHigh = 12.8f;
constexpr float GameCameraDistance = 10;

// The root carries both Gui and GuiViews, and the screens are built last, under a root that
// already has its layer, place, camera and registry. The caller may ignore the result, since the
// root is an object of the scene in its own right.
Object* BuildGui() {
    const int guiLayer = engine::Layers::NameToLayer("Gui");
    Object* root = Object::Create("Gui");
    root->SetLayer(guiLayer);
    root->SetPosition(GuiOrigin);
    Object* eye = Object::Create("GuiCamera", root);
    // Local to the root, so the camera stands at (1000, 0, -15) in the world and looks at the
    // interface from the front. Moving GuiOrigin moves both together.
    eye->SetLocalPosition({0, 0, -15});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(GuiUnitsHigh / 2);
    // These three layers are exactly the ones the game camera leaves out in BuildCameraRig. A
    // layer added to one mask only would be drawn twice or by neither camera.
    camera->SetCullingMask(engine::Layers::GetMask("Gui", "UI", "UISingle"));
    // Clearing only the depth keeps the picture already drawn by the game camera, so that the
    // interface lies over it. The depth of 10 puts this camera after those with a lower depth.
    camera->SetClearFlags(engine::CameraClearFlags::DepthOnly);
    camera->SetDepth(10);
    auto* gui = root->AddComponent<Gui>();
    gui->GuiCamera = camera;
    auto* views = root->AddComponent<GuiViews>();
    views->All = root;
    BuildScreens(root);
    return root;
}

// Builds the rig as one parent with two children side by side: an empty object that the shake clip
// moves, and the camera. The camera does not hang under the shaken object, so the clip alone moves
// nothing visible; GameCamera holds references to both.
GameCamera* BuildCameraRig() {
    Object* rig = Object::Create("GameCamera");
    rig->SetPosition({0, 0, -GameCameraDistance});
    auto* follow = rig->AddComponent<GameCamera>();
    follow->DefaultSize = 8;
    follow->StartOffset = -2;
    // The view is 16 units high: a deeper look-ahead would push the character off its top.
    follow->Offset = -5;

    Object* shake = Object::Create("ShakeReference", rig);
    follow->ShakeReference = shake;
    auto* clip = shake->AddComponent<engine::LegacyAnimation>();
    // The empty path makes the curves move the animated object itself. Both curves start and end
    // at 0, so a finished shake leaves no offset behind. The sideways swing shrinks from 0.3 to
    // 0.1 within the 0.4 seconds.
    clip->AddClip(
        engine::AnimationClip::Builder("Shake")
            .Length(0.4f)
            .Curve("", "position.x",
                   engine::AnimationCurve{
                       {0, 0}, {0.05f, 0.3f}, {0.1f, -0.3f}, {0.2f, 0.2f}, {0.3f, -0.1f}, {0.4f, 0}})
            .Curve("", "position.y",
                   engine::AnimationCurve{{0, 0}, {0.05f, -0.2f}, {0.15f, 0.2f}, {0.25f, -0.1f}, {0.4f, 0}})
            .Done());
    follow->ShakeAnimation = clip;

    Object* eye = Object::Create("Camera", rig);
    // The tag is how the engine finds the main camera, so the interface camera must not carry it
    // as well.
    eye->SetTag(engine::Camera::MainCameraTag);
    auto* camera = eye->AddComponent<engine::Camera>();
    // The same value as the rig's default, 8, which gives the view of 16 units that Offset is
    // chosen for. Changing DefaultSize calls for another look at Offset.
    camera->SetOrthographicSize(follow->DefaultSize);
    camera->SetBackgroundColor(palette::ShaftDeep);
    camera->SetCullingMask(~engine::Layers::GetMask("Gui", "UI", "UISingle"));
    follow->Camera = camera;

    Object* flash = Object::Create("ScreenFlash", eye);
    // The flash is a child of the camera and travels with it. One unit ahead of the eye puts it at
    // z = -10 + 1 = -9, in front of the world at z = 0.
    flash->SetLocalPosition({0, 0, 1});
    auto* particles = flash->AddComponent<engine::ParticleSystem>();
    particles->Looping = false;
    particles->Duration = 0.3f;
    // With no steady rate, the particles come from the burst alone: 30 at time 0, and no repeat
    // because Looping is off.
    particles->RateOverTime = 0;
    particles->Bursts = {{0, 30}};
    particles->StartLifetime = {0.2f, 0.4f};
    particles->StartSpeed = {6, 12};
    particles->StartSize = {0.2f, 0.5f};
    particles->StartColor = palette::CoinShine;
    particles->Shape = engine::ParticleShape::Circle;
    particles->Radius = 0.5f;
    AddParticleLook(*particles, sorting::Effects);
    follow->ScreenFlash = particles;
    return follow;
}

// The chicken companion: a walker as tall as a cell, its body the ragdoll of its death.
engine::PrefabRef ChickenTemplate() {
    // The root holds the collider and the behaviour, while the drawn shapes sit on the child
    // "Mesh", which Chicken can handle apart from the root. Breakable and Walker are handed over
    // as references, so they must be on the object before Chicken uses them.
    return engine::MakePrefab("Chicken", [](Object* parent) {
        Object* o = Object::Create("Chicken", parent);
        // The box is 0.2 narrower than a cell, which leaves 0.1 free on each side of a chicken in
        // the middle of a shaft one cell wide.
        o->AddComponent<engine::BoxCollider2D>()->Size = {0.8f, 1};
        auto* chicken = o->AddComponent<Chicken>();
        chicken->Breakable = o->AddComponent<Breakable>();
        chicken->Walker = o->AddComponent<Walker>();
        chicken->Walker->MoveSpeed = 4;
        Object* mesh = Object::Create("Mesh", o);
        chicken->Mesh = mesh;
        auto* body = mesh->AddComponent<engine::SpriteRenderer>();
        body->AddShape(engine::Shape::Circle({0, -0.2f}, 0.26f, palette::CoinShine));
        body->AddShape(engine::Shape::Circle({0.14f, 0.06f}, 0.15f, palette::CoinShine));
        body->AddShape(engine::Shape::Polygon({{0.27f, 0.08f}, {0.4f, 0.04f}, {0.27f, 0.0f}}, palette::Fire));
        body->AddShape(engine::Shape::Circle({0.17f, 0.2f}, 0.06f, palette::Danger));
        body->AddShape(engine::Shape::Circle({0.18f, 0.09f}, 0.03f, palette::Eye));
        body->AddShape(engine::Shape::Rect({-0.05f, -0.47f}, {0.04f, 0.1f}, palette::Fire));
        body->AddShape(engine::Shape::Rect({0.06f, -0.47f}, {0.04f, 0.1f}, palette::Fire));
        body->SetSortingLayer(sorting::Creatures);
        return o;
    });
}

// A flame effect to put on burning objects. At 20 particles a second that live 0.3 to 0.6 seconds,
// about 6 to 12 are visible at a time. The negative gravity lets them rise.
engine::PrefabRef FireParticles() {
    return engine::MakePrefab("ObjectOnFireParticles", [](Object* parent) {
        Object* o = Object::Create("ObjectOnFireParticles", parent);
        auto* p = o->AddComponent<engine::ParticleSystem>();
        p->PlayOnAwake = true;
        p->RateOverTime = 20;
        p->StartLifetime = {0.3f, 0.6f};
        p->StartSpeed = {0.5f, 1.5f};
        p->StartSize = {0.08f, 0.18f};
        p->StartColor = palette::Fire;
        p->GravityModifier = -0.2f;
        p->Shape = engine::ParticleShape::Circle;
        p->Radius = 0.4f;
        AddParticleLook(*p, sorting::Effects);
        return o;
    });
}

// One item definition on an object named as the item, with its icon (hidden; the item views and the
// store blocks show copies of it).
template <typename T>
T* AddItem(Object* items, const char* name, int cost, const engine::Color& colour) {
    // The name does two jobs: it names the object and picks the drawing in ItemIcon, so renaming
    // an item also changes which icon is asked for. T must be a component with Cost and Icon
    // fields.
    Object* o = Object::Create(name, items);
    auto* item = o->AddComponent<T>();
    item->Cost = cost;
    Object* icon = Object::Create("Icon", o);
    icon->SetActive(false);
    icon->AddComponent<engine::SpriteRenderer>()->SetShapes(ItemIcon(name, colour));
    item->Icon = icon;
    return item;
}

// Fills game.Items with ten entries, replacing what the list held. A braced list is evaluated from
// left to right, so the item objects are created in the order of the list. The two bomb packs
// follow separately because their Count has to be set too.
void BuildItems(Game& game) {
    Object* items = Object::Create("Items", &game.Owner());
    game.Items = {
        AddItem<ArmorDef>(items, "Armor", 15, palette::StoneLight),
        AddItem<HardBootsDef>(items, "HardBoots", 20, palette::Stone),
        AddItem<HeavyBootsDef>(items, "HeavyBoots", 20, palette::EarthDark),
        AddItem<FireWeaponDef>(items, "FireWeapon", 25, palette::Fire),
        AddItem<ParachuteDef>(items, "Parachute", 15, palette::Gift),
        AddItem<ChickenDef>(items, "Chicken", 30, palette::CoinShine),
        AddItem<FortuneDef>(items, "Fortune", 0, palette::Coin),
        AddItem<CoinMagnetDef>(items, "CoinMagnet", 20, palette::Danger),
    };
    // The packs are two definitions of the same type that differ in Count and cost: three in one
    // pack cost 25, while three single ones cost 3 * 10 = 30.
    auto* one = AddItem<BombDef>(items, "BombX1", 10, palette::StoneDark);
    one->Count = 1;
    auto* three = AddItem<BombDef>(items, "BombX3", 25, palette::StoneDark);
    three->Count = 3;
    game.Items.emplace_back(one);
    game.Items.emplace_back(three);
}

// An environment variant's colour of the far rock wall (the game camera's clear colour), applied
// when the variant is switched on.
class EnvironmentTint : public engine::Component {
public:
    engine::Ref<engine::Camera> Camera;
    engine::Color Wall;
    void OnActivated() override {
        // The reference gives null when there is no camera behind it; the variant is then switched
        // on without a change of colour.
        if (engine::Camera* camera = Camera.Get()) camera->SetBackgroundColor(Wall);
    }
};

// The variants of the shaft's backdrop: the same rock, a different depth of colour.
void BuildEnvironment(Game& game, engine::Camera& camera) {
    // The colours and the names below are matched by index, and the loop's bound of 3 is written
    // out. A new variant needs an entry in both arrays and a higher bound.
    const engine::Color walls[] = {palette::ShaftDeep, palette::ShaftMid, palette::Bedrock};
    const char* names[] = {"EnvironmentDeep", "EnvironmentMid", "EnvironmentBedrock"};
    Object* holder = Object::Create("Environment", &game.Owner());
    for (int i = 0; i < 3; ++i) {
        Object* variant = Object::Create(names[i], holder);
        // Switched off before the tint is added, so that building a variant does not colour the
        // wall. Otherwise each variant would paint over the one before, and the last, Bedrock,
        // would win.
        variant->SetActive(false);
        auto* tint = variant->AddComponent<EnvironmentTint>();
        tint->Camera = &camera;
        tint->Wall = walls[i];
        AddShaftBackground(variant, &camera);
        game.Environment.emplace_back(variant);
    }
}

// The engine calls this when the scene is loaded. The order of the steps matters: a component
// created early can be used by the later ones, and several managers read state at their creation.
void BuildGameScene(engine::Scene&) {
    BuildGui();

    Object::Create("GameInput")->AddComponent<GameInput>();
    Object::Create("Pool")->AddComponent<Pool>();
    // Before the missions, whose creation may report a completed level to the achievements.
    Object::Create("AchievementManager")->AddComponent<AchievementManager>();
    GameServices::Connect();
    // The table is handed over before the manager's creation, which reads the saved completions into it.
    Object::Create("GiftManager")->AddComponent<GiftManager>();
    auto* missions = Object::Create("MissionManager")->AddComponent<MissionManager>();
    // Without a table the manager still exists, only with no missions added from the table, and
    // the rest of the scene is built as usual.
    if (const std::optional<MissionTable> table = MissionTable::LoadGameData()) table->AddTo(*missions);

    Object* worldObject = Object::Create("World");
    auto* container = worldObject->AddComponent<SectionContainer>();
    auto* world = worldObject->AddComponent<World>();
    // The container and the world share one object, and both must exist here because the library
    // is loaded into them.
    SectionLibrary::LoadGameData(engine::Resources::DataDir(), container, *world);

    GameCamera* rig = BuildCameraRig();

    // The advertising manager outlives scene loads; a second copy removes itself.
    Object::Create("AdManager")->AddComponent<AdManager>();
    Object::Create("PromoCodeLinkHandler")->AddComponent<PromoCodeLinkHandler>();
    Object::Create("PushMessaging")->AddComponent<PushMessaging>();
    Object::Create("LocalNotifications")->AddComponent<LocalNotifications>();
    Object::Create("ForceUpdateManager")->AddComponent<ForceUpdateManager>();

    Object* gameObject = Object::Create("Game");
    auto* game = gameObject->AddComponent<Game>();
    auto* worldHost = gameObject->AddComponent<WorldHost>();
    auto* diggerHost = gameObject->AddComponent<DiggerHost>();
    // The hosts and the game sit on the same object. The rig's camera is dereferenced below
    // without a check, which holds because BuildCameraRig has set it before returning.
    game->GameCamera = rig;
    game->GhostTemplate = DragonPrefab();
    game->ChickenTemplate = ChickenTemplate();
    worldHost->ObjectOnFireParticles = FireParticles();
    BuildItems(*game);
    BuildEnvironment(*game, *rig->Camera);
    BuildDayAndLights(*game, *rig->Camera);
    world->BackgroundSets = BackgroundSets();
    // Comes after the fields, items and environments are filled in. The tutorial and interface
    // hosts are created right inside the argument list, so all four hosts exist when the call is
    // made.
    game->ConnectHosts({.World = worldHost,
                        .Digger = diggerHost,
                        .Tutorial = gameObject->AddComponent<TutorialHost>(),
                        .Gui = gameObject->AddComponent<GuiHost>()});
}

}  // namespace

// The layers come first, because the scene builder looks them up by name. Nothing of the scene is
// created here: only the builder function is stored under its name.
void RegisterGameScene() {
    DefineProjectLayers();
    RegisterSoundEffects();
    RegisterBlockKinds();
    RegisterEnemyKinds();
    RegisterSectionTriggers();
    RegisterCharacterScenes();
    engine::Engine::Current().Scenes().Register(GameSceneName, BuildGameScene);
}

}  // namespace game
