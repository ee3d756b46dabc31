// The game's first load, from an engine with nothing in it to the game being ready, headless at 60
// frames a second of a manual clock: the time is the work of all those frames together; the counters
// give the frame the game became ready in and the processor time of the costliest frame (the target
// is a load whose every frame stays under 8 ms, ready soon after the 0.5 s the loading view shows).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "content/GameScene.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/SystemInfo.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/loop/FrameTimes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/text/Localization.h"
#include "flow/Game.h"
#include "game/SaveGame.h"

namespace {

void FirstLoad(benchmark::State& state) {
    engine::Log::SetPrinting(false);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quenlow-bench-load";
    std::filesystem::create_directories(dir);
    int readyFrame = 0;
    double worst = 0;
    for (auto _ : state) {
        engine::Engine engine(std::make_unique<engine::HeadlessBackend>(false));
        engine::SystemInfo::SetScreenSize(540, 960);
        std::filesystem::remove(dir / engine::Preferences::DefaultFileName);
        engine::Preferences::Instance().Open(dir / engine::Preferences::DefaultFileName);
        game::SaveGame::ResetInstance();
        game::SaveGame::Instance().SetTutorialComplete(true);
        engine::Random::InitState(1);
        engine::RenderSystem::Install(engine);
        engine::InputSystem::Install(engine);
        engine::PhysicsSystem::Install(engine);
        engine::AnimationSystem::Install(engine);
        engine::AudioSystem::Install(engine);
        engine::Localization::Instance().Initialize("English");
        engine::Localization::Instance().InstallSceneLoadedHandler(engine.Scenes());
        game::RegisterGameScene();
        engine.Scenes().LoadNow(game::GameSceneName, engine::LoadSceneMode::Single);
        int frame = 0;
        while (frame < 600 && !(game::Game::HasInstance() && game::Game::Instance().Ready())) {
            const double before = engine::ThreadCpuMilliseconds();
            engine.RunFrames(1);
            worst = std::max(worst, engine::ThreadCpuMilliseconds() - before);
            ++frame;
        }
        readyFrame = frame;
        state.PauseTiming();
        engine.Scenes().DestroyAll();
        game::SaveGame::ResetInstance();
        state.ResumeTiming();
    }
    state.counters["ready_frame"] = readyFrame;
    state.counters["worst_frame_ms"] = worst;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(FirstLoad)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
