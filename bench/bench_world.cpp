// The world's cost per physics step and per placed section, with the game's own section files: one
// physics step of the world (streaming test, switching on and culling) and a whole frame of the
// engine (physics and the draw lists of the camera included) with the camera still at 10 m, 1000 m
// and 5000 m, a frame of steady descent at those depths, and the placing of one section once the
// copies are warm.

#include <benchmark/benchmark.h>

#include <memory>

#include "content/BlockKinds.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SystemInfo.h"
#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "game/Pool.h"
#include "game/ProjectLayers.h"
#include "game/SaveGame.h"
#include "player/DiggerHost.h"
#include "world/SectionContainer.h"
#include "world/SectionLibrary.h"
#include "world/TileMap.h"
#include "world/World.h"
#include "world/WorldHost.h"
#include "world/WorldObject.h"

namespace {

// A headless game world streaming the game data, driven by a camera and a character it moves. The
// setting up stays out of line, so that a profile of a benchmark tells it apart from the timed loop.
struct Stream {
    [[gnu::noinline]] Stream() {
        engine::Log::SetPrinting(false);
        game::DefineProjectLayers();
        game::RegisterBlockKinds();
        engine::Random::InitState(1);
        engine::SystemInfo::SetScreenSize(540, 960);
        engine::RenderSystem::Install(engine);
        engine::PhysicsSystem::Install(engine);
        engine::Object::Create("Pool")->AddComponent<game::Pool>();
        engine::Object* cameraObject = engine::Object::Create("GameCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(8);
        camera->SetAspect(0.5625f);
        host = engine::Object::Create("Game")->AddComponent<game::WorldHost>();
        // As in the game: without one, every store block would search the scene for it each step.
        host->Owner().AddComponent<game::DiggerHost>();
        host->GameCamera = [this] { return camera; };
        player = engine::Object::Create("Player")->AddComponent<game::WorldObject>();
        host->Player = [this]() -> game::WorldObject* { return player; };
        host->RunStarted = [] { return true; };
        engine::Object* worldObject = engine::Object::Create("World");
        auto* container = worldObject->AddComponent<game::SectionContainer>();
        world = worldObject->AddComponent<game::World>();
        game::SaveGame::Instance().SetTutorialComplete(true);
        game::SectionLibrary::LoadGameData(engine::Resources::DataDir(), container, *world);
        MoveTo(-3);
        for (int i = 0; i < 600 && !world->Ready; ++i)
            engine.RunFrames(1);
    }
    ~Stream() { engine.Scenes().DestroyAll(); }

    void MoveTo(float to) {
        camera->Owner().SetPosition({0, to, -10});
        player->Owner().SetPosition({0, to, 0});
        y = to;
    }
    // Down to a depth at a quarter unit per frame, streaming and culling all the way.
    [[gnu::noinline]] void DescendTo(float meters) {
        while (y > -3 - meters) {
            MoveTo(y - 0.25f);
            engine.RunFrames(1);
        }
    }

    engine::Engine engine{std::make_unique<engine::HeadlessBackend>()};
    engine::Camera* camera = nullptr;
    game::WorldHost* host = nullptr;
    game::WorldObject* player = nullptr;
    game::World* world = nullptr;
    float y = 0;
};

void WorldPhysicsStep(benchmark::State& state) {
    Stream s;
    s.DescendTo(static_cast<float>(state.range(0)));
    for (auto _ : state)
        s.world->OnPhysicsTick();
    state.counters["live_sections"] = static_cast<double>(s.world->Sections.size());
    state.counters["live_objects"] = static_cast<double>(s.engine.Objects().LiveObjectCount());
}
BENCHMARK(WorldPhysicsStep)->Arg(10)->Arg(5000)->Unit(benchmark::kMicrosecond);

void EngineFrameStill(benchmark::State& state) {
    Stream s;
    s.DescendTo(static_cast<float>(state.range(0)));
    for (auto _ : state)
        s.engine.RunFrames(1);
    state.counters["live_objects"] = static_cast<double>(s.engine.Objects().LiveObjectCount());
}
BENCHMARK(EngineFrameStill)->Arg(10)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Steady descent: the placing and culling of sections spread over the frames.
void EngineFrameDescending(benchmark::State& state) {
    Stream s;
    s.DescendTo(static_cast<float>(state.range(0)));
    for (auto _ : state) {
        s.MoveTo(s.y - 0.25f);
        s.engine.RunFrames(1);
    }
    state.counters["live_objects"] = static_cast<double>(s.engine.Objects().LiveObjectCount());
}
BENCHMARK(EngineFrameDescending)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(4000)
    ->Unit(benchmark::kMicrosecond);

// One section appended below the stack, from warm copies; the top is culled off the clock.
void PlaceSection(benchmark::State& state) {
    Stream s;
    s.DescendTo(3000);
    for (auto _ : state) {
        s.world->CreateNewSection(s.world->NeedNewLevel());
        state.PauseTiming();
        const game::TileMap* last = s.world->Sections.back().Get();
        s.MoveTo(last->Owner().Position().y + 8.0f);
        s.world->OnPhysicsTick();
        state.ResumeTiming();
    }
    state.counters["live_sections"] = static_cast<double>(s.world->Sections.size());
    state.counters["idle_copies"] = static_cast<double>(s.world->IdleSectionCount());
}
BENCHMARK(PlaceSection)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
