// `quenlow gallery`: a small shaft built from every block kind with its edges, the three characters,
// the dragon and a break burst, for looking at the looks in a window or in a screenshot.
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "DesktopOptions.h"
#include "DesktopRun.h"
#include "content/BlockKinds.h"
#include "content/EnemyKinds.h"
#include "content/Palette.h"
#include "content/Sounds.h"
#include "content/looks/CharacterLooks.h"
#include "content/looks/DragonLooks.h"
#include "content/looks/ShaftBackground.h"
#include "content/looks/StillScene.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "game/ProjectLayers.h"
#include "objects/ArrowSource.h"
#include "objects/Enemy.h"
#include "objects/Fireball.h"
#include "objects/Thwomp.h"
#include "objects/ThwompCube.h"
#include "world/Breakable.h"
#include "world/ObjectKinds.h"
#include "world/WorldObject.h"

namespace app {

namespace {

using engine::Vector3;

constexpr const char* GallerySceneName = "Gallery";
constexpr float GalleryOrthographicSize = 11.7f;  // half the view's height, in units

// The gallery: a shaft seven cells wide holding every block kind, built on a grid of its own. Each
// character of a row is a cell: '#' side wall, 'o' earth, 'X' stone, 'L'/'R' stone sticking out of
// the left/right wall, 'c' cracked, 'p' push, 'g' gift, 'm' store, 'b' bars, '^' spike, '$' coin, 'G' earth
// holding 25 coins (it glows), 'B' earth broken at the start (its burst), 'D'/'M'/'Q' the digger,
// the miner and the robot; below them the moving and dangerous blocks: 'T' a crusher with its head
// out, 'A' a shooter winding up with a fireball on its way, 'S'/'s' smashing blocks, 'v' a falling
// spike, 'q' the squash-follow block and 'P' a moving platform.
constexpr const char* GalleryRows[] = {
    "#.....#", "#D.M.Q#", "#ooooo#", "#o$.$o#", "#o...o#", "#o^.^o#", "#oXBXo#", "#.....#",
    "#L...R#", "#.....#", "#cc.pp#", "#cc.pp#", "#.g.Gm#", "#ooooo#", "#oboXo#", "#ooooo#",
    "#T.A..#", "#.....#", "#.....#", "#S.v.q#", "#.....#", "#P.s..#", "#ooooo#",
};
constexpr int GalleryHeight = static_cast<int>(std::size(GalleryRows));
constexpr int GalleryWidth = 7;

// Breaks the marked block a few frames in, so the screenshot catches its burst in flight.
class GalleryBreaker : public engine::Component {
public:
    engine::Ref<game::Breakable> Target;
    void OnTick() override {
        if (++frames != 2) return;
        if (game::Breakable* b = Target.Get()) b->Break(engine::Vector3::Down(), nullptr);
    }

private:
    int frames = 0;
};

Vector3 CellCenter(int x, int y) {
    return {static_cast<float>(x) - (GalleryWidth - 1) * 0.5f,
            (GalleryHeight - 1) * 0.5f - static_cast<float>(y), 0};
}

// The kinds, and a camera over a shaft of that many cells, half its height in view.
void SetUpPage(float halfHeight, int width) {
    game::DefineProjectLayers();
    game::RegisterSoundEffects();
    game::RegisterBlockKinds();
    game::RegisterEnemyKinds();
    engine::Object* eye = engine::Object::Create("Main Camera");
    eye->SetTag(engine::Camera::MainCameraTag);
    eye->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(halfHeight);
    camera->SetBackgroundColor(content::palette::ShaftDeep);
    game::AddShaftBackground(nullptr, camera)->FallbackHalfWidth = static_cast<float>(width) * 0.5f;
}

void BuildGallery(engine::Scene&) {
    SetUpPage(GalleryOrthographicSize, GalleryWidth);

    std::vector<game::WorldObject*> grid(static_cast<size_t>(GalleryWidth * GalleryHeight), nullptr);
    engine::Object* tiles = engine::Object::Create("Tiles");
    auto* breaker = tiles->AddComponent<GalleryBreaker>();
    for (int y = 0; y < GalleryHeight; ++y) {
        for (int x = 0; x < GalleryWidth; ++x) {
            const char c = GalleryRows[y][x];
            if (c == 'D' || c == 'M' || c == 'Q') {
                engine::Object* who = engine::Object::Create("Character", tiles);
                who->SetPosition(CellCenter(x, y));
                const game::CharacterStyle& style = c == 'D'   ? game::CharacterStyles::Digger()
                                                    : c == 'M' ? game::CharacterStyles::Miner()
                                                               : game::CharacterStyles::Robot();
                game::AddCharacterLooks(engine::Object::Create("Model", who), style);
                continue;
            }
            const char* kind = game::GridKind(c);
            engine::PrefabRef prefab = kind ? game::ObjectKinds::Find(kind) : nullptr;
            if (!prefab) continue;
            engine::Object* block = prefab->Build(tiles);
            block->SetPosition(CellCenter(x, y));
            auto* wo = block->GetComponent<game::WorldObject>();
            if (!wo) continue;
            wo->Coord = {-1, x, y};
            wo->Outleft = c == 'L';
            wo->Outright = c == 'R';
            if (c == 'G') wo->Coins = 25;
            if (c == 'B') breaker->Target = wo->Breakable.Get();
            // The bars see tiles on both sides here.
            if (engine::Object* model = block->Find("Model")) {
                for (const char* ray : {"RayLeft", "RayRight", "LightRayLeft", "LightRayRight"}) {
                    if (engine::Object* o = model->Find(ray)) o->SetActive(true);
                }
            }
            grid[static_cast<size_t>(y * GalleryWidth + x)] = wo;
        }
    }
    game::UpdateGridSides(grid, GalleryWidth);

    // The crusher with its head two cells out and its arm behind; the shooter half way through its
    // wind-up, its last fireball two cells on.
    for (game::WorldObject* wo : grid) {
        if (auto* crusher = dynamic_cast<game::ThwompCube*>(wo)) {
            crusher->Initialize();
            if (game::Thwomp* head = crusher->Head()) {
                head->Owner().SetPosition(crusher->Owner().Position() + Vector3{0, -2, 0});
                head->UpdateCubes();
            }
        } else if (auto* shooter = dynamic_cast<game::ArrowSource*>(wo)) {
            if (engine::LegacyAnimation* windUp = shooter->WindUpAnimation.Get())
                windUp->Sample("WindUp", 0.25f);
            if (shooter->BulletTemplate) {
                engine::Object* fireball = shooter->BulletTemplate->Build(tiles);
                fireball->SetPosition(shooter->Owner().Position() + Vector3{2, 0, 0});
                if (auto* f = fireball->GetComponent<game::Fireball>())
                    f->Fire(nullptr, shooter->Direction, 0);
            }
        }
    }

    engine::Object* dragon = engine::Object::Create("Dragon");
    dragon->SetPosition(CellCenter(3, 8) + Vector3{0.2f, 0.3f, 0});
    game::AddDragonLooks(dragon);
}

// The enemy page: every enemy kind idle on a floor of every block colour, and again in its attack
// pose (wound up, its tell showing) and frozen at its strike.
constexpr const char* EnemyRows[] = {
    "#.......#", "#.......#", "#.CWHFS.#", "#XoocpgX#", "#.......#", "#.CWHFS.#",
    "#XgpcooX#", "#.......#", "#.CWHFS.#", "#ooXXXoo#", "#.......#",
};
constexpr int EnemyPageHeight = static_cast<int>(std::size(EnemyRows));
constexpr int EnemyPageWidth = 9;

// Holds an enemy in a pose of its state machine once the enemy has started.
class GalleryPose : public engine::Component {
public:
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::Renderer> Tell;
    const char* State = "AttackWait";
    float At = 0;
    void OnTick() override {
        if (++frames != 2) return;
        if (engine::Animator* a = Animator.Get()) {
            a->Play(State, 0, At);
            a->Advance(0);
            a->Speed = 0;
        }
        if (engine::Renderer* r = Tell.Get()) r->SetEnabled(true);
    }

private:
    int frames = 0;
};

void BuildEnemyPage(engine::Scene&) {
    // Wide enough for the whole shaft on a phone-shaped screen.
    SetUpPage(GalleryOrthographicSize, EnemyPageWidth);

    engine::Object* tiles = engine::Object::Create("Tiles");
    for (int y = 0; y < EnemyPageHeight; ++y) {
        for (int x = 0; x < EnemyPageWidth; ++x) {
            const char c = EnemyRows[y][x];
            engine::PrefabRef prefab;
            for (const game::EnemyKind& kind : game::EnemyKindTable()) {
                if (kind.Letter == c) prefab = game::ObjectKinds::Find(kind.Name);
            }
            const bool enemy = static_cast<bool>(prefab);
            if (!enemy) {
                const char* kind = game::GridKind(c);
                prefab = kind ? game::ObjectKinds::Find(kind) : nullptr;
            }
            if (!prefab) continue;
            engine::Object* o = prefab->Build(tiles);
            o->SetPosition({static_cast<float>(x) - (EnemyPageWidth - 1) * 0.5f,
                            (EnemyPageHeight - 1) * 0.5f - static_cast<float>(y), 0});
            if (!enemy || y < 4) continue;
            auto* wo = o->GetComponent<game::WorldObject>();
            auto* pose = o->AddComponent<GalleryPose>();
            pose->Animator = wo ? wo->Animator.Get() : nullptr;
            if (const auto* e = dynamic_cast<const game::Enemy*>(wo); e && !e->EnableOnAttack.empty())
                pose->Tell = e->EnableOnAttack.front().Get();
            if (y >= 8) {
                pose->State = "Attack";
                pose->At = 0.99f;
            }
        }
    }
}

// `quenlow gallery [options]`: the gallery in a window, or with --screenshot FILE --frames N drawn
// offscreen on a fixed clock and saved, with the frames' draw times logged.
int RunGallery(const std::vector<std::string>& given) {
    // "gallery enemies" shows the enemy page.
    std::vector<std::string> args = given;
    const bool enemies = !args.empty() && args.front() == "enemies";
    if (enemies) args.erase(args.begin());
    const DesktopCommandLine line = DesktopOptionsParser::Parse(args);
    if (!line.Ok()) {
        std::fprintf(stderr, "quenlow gallery: %s\n", line.Error.c_str());
        return 2;
    }
    const DesktopOptions& options = line.Options;
    engine::SdlBackendOptions window = WindowOptions(options);
    window.Title = "Quenlow gallery";
    window.Mute = true;
    std::string error;
    std::unique_ptr<engine::SdlBackend> created = engine::SdlBackend::Create(window, &error);
    if (!created) {
        std::fprintf(stderr, "quenlow gallery: %s\n", error.c_str());
        return 1;
    }
    engine::SdlBackend* backend = created.get();
    engine::Engine engine(std::move(created));
    engine::RenderSystem::Install(engine);
    engine::InputSystem::Install(engine);
    engine::AudioSystem::Install(engine);
    // The enemies' poses come from their state machines.
    if (enemies) engine::AnimationSystem::Install(engine);
    engine.Scenes().Register(GallerySceneName, enemies ? BuildEnemyPage : BuildGallery);
    engine.Scenes().LoadNow(GallerySceneName);
    LimitFrames(engine, options);
    return FinishRun(*backend, options, engine.Run(), "quenlow gallery");
}

const CommandRegistration galleryCommand{
    "gallery",
    "[enemies] [--size WxH] [--screenshot FILE --frames N]: every block kind, character and look on one "
    "screen; with enemies, every enemy kind idle and in its attack poses",
    RunGallery};

}  // namespace

}  // namespace app
