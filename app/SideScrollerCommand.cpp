// `quenlow side-scroller`: the free-moving side-scroller prototype on a strip of ground: drag left or
// right (more than 20 pixels) to set the runner going that way.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "DesktopOptions.h"
#include "DesktopRun.h"
#include "content/Palette.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Layers.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "game/ProjectLayers.h"
#include "player/PlayerController.h"
#include "player/SideScrollMover.h"

namespace app {

namespace {

namespace palette = content::palette;
using engine::Object;
using engine::Shape;

constexpr const char* SceneName = "SideScroller";
// Centred on x = 0, so the ground ends 200 units to either side of the start.
constexpr float GroundWidth = 400;

void BuildSideScroller(engine::Scene&) {
    // The layers are defined first because the ground looks its layer up by name just below.
    game::DefineProjectLayers();
    Object* ground = Object::Create("Ground");
    ground->SetLayer(engine::Layers::NameToLayer(game::SideScrollMover::GroundLayer));
    // A box 2 high centred at y = -1 puts the walking surface at y = 0.
    ground->SetPosition({0, -1, 0});
    ground->AddComponent<engine::BoxCollider2D>()->Size = {GroundWidth, 2};
    auto* earth = ground->AddComponent<engine::SpriteRenderer>();
    earth->AddShape(Shape::Rect({0, 0}, {GroundWidth, 2}, palette::Earth));
    earth->AddShape(Shape::Rect({0, 0.9f}, {GroundWidth, 0.2f}, palette::Grass));
    // 81 pebbles, one every 5 units from -200 to 200, give the eye something to measure the
    // runner's movement by.
    for (int i = -40; i <= 40; ++i)
        earth->AddShape(Shape::Circle({i * 5.0f, -0.3f}, 0.2f, palette::EarthDark));

    Object* runner = Object::Create("Runner");
    runner->SetPosition({0, 3, 0});
    auto* body = runner->AddComponent<engine::Rigidbody2D>();
    // Gravity and forces do not move a kinematic body, so its motion has to come from the
    // components on the runner.
    body->BodyType = engine::RigidbodyType2D::Kinematic;
    runner->AddComponent<game::SideScrollMover>();
    runner->AddComponent<game::PlayerController>();
    auto* look = runner->AddComponent<engine::SpriteRenderer>();
    // Centred at 0.45 and 0.9 high, the body stands with its feet on the object's origin.
    look->AddShape(Shape::RoundedRect({0, 0.45f}, {0.6f, 0.9f}, 0.2f, palette::Skin));
    look->AddShape(Shape::Circle({0.15f, 0.65f}, 0.07f, palette::StoneEdge));
    look->AddShape(Shape::RoundedRect({0, 0.9f}, {0.7f, 0.25f}, 0.1f, palette::Helmet));

    // As a child of the runner the camera follows it without code of its own. The offset is local:
    // with the runner at y = 3 the camera starts at y = 4, and its half height of 5 shows from 4
    // units below the runner's origin to 6 above.
    Object* eye = Object::Create("Camera", runner);
    eye->SetTag(engine::Camera::MainCameraTag);
    eye->SetLocalPosition({0, 1, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(5);
    camera->SetBackgroundColor(palette::ShaftLight);
}

// Returns 2 for a bad command line and 1 when the window cannot be made; otherwise FinishRun
// decides the exit code.
int RunSideScroller(const std::vector<std::string>& args) {
    const DesktopCommandLine line = DesktopOptionsParser::Parse(args);
    if (!line.Ok()) {
        std::fprintf(stderr, "quenlow side-scroller: %s\n", line.Error.c_str());
        return 2;
    }
    const DesktopOptions& options = line.Options;
    engine::SdlBackendOptions window = WindowOptions(options);
    window.Title = "Quenlow side-scroller";
    // Set after WindowOptions, so the prototype stays mute whatever the command line says.
    window.Mute = true;
    std::string error;
    std::unique_ptr<engine::SdlBackend> created = engine::SdlBackend::Create(window, &error);
    if (!created) {
        std::fprintf(stderr, "quenlow side-scroller: %s\n", error.c_str());
        return 1;
    }
    // The engine takes ownership on the next line and leaves the unique_ptr empty, so the plain
    // pointer is kept for FinishRun. It must not outlive the engine.
    engine::SdlBackend* backend = created.get();
    engine::Engine engine(std::move(created));
    engine::RenderSystem::Install(engine);
    engine::InputSystem::Install(engine);
    engine.Scenes().Register(SceneName, BuildSideScroller);
    engine.Scenes().LoadNow(SceneName);
    LimitFrames(engine, options);
    // Run is evaluated as an argument, so the loop has ended before FinishRun starts, while the
    // engine and its backend are still alive.
    return FinishRun(*backend, options, engine.Run(), "quenlow side-scroller");
}

const CommandRegistration sideScrollerCommand{
    "side-scroller",
    "[--size WxH] [--screenshot FILE --frames N]: the side-scroller prototype, played with drags",
    RunSideScroller};

}  // namespace

}  // namespace app
