// One frame's drawing at 540 x 960 with SDL's software renderer, as the offscreen program draws:
// the still scene of the shaft (backdrop, blocks of every kind with their edges, coins, spikes,
// the digger), its draw list built once, then drawn into a screen target each iteration. With the
// looks drawn from their cached pictures, and shape by shape for comparison.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "content/looks/StillScene.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/loop/Engine.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr int Width = 540;
constexpr int Height = 960;

struct Screen {
    explicit Screen(bool cached) : system(engine::RenderSystem::Install(engine)) {
        engine::Log::SetPrinting(false);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("bench", 0, 0, Width, Height, SDL_WINDOW_HIDDEN);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        target =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Width, Height);
        drawing = std::make_unique<engine::SdlRenderer>(renderer);
        engine::SystemInfo::SetScreenSize(Width, Height);
        system.CachedShapes().SetEnabled(cached);
        game::BuildStillScene();
        // The pictures are made from the second frame that asks for them, a budget a frame.
        for (int i = 0; i < 8; ++i) {
            engine.RunFrames(1);
            Draw();
        }
    }
    ~Screen() {
        engine.Scenes().DestroyAll();
        drawing.reset();
        SDL_DestroyTexture(target);
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
    void Draw() {
        drawing->DrawFrame(system, target);
        SDL_RenderFlush(renderer);
    }

    engine::Engine engine{std::make_unique<engine::HeadlessBackend>()};
    engine::RenderSystem& system;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    std::unique_ptr<engine::SdlRenderer> drawing;
};

void DrawStillFrame(benchmark::State& state) {
    Screen s(state.range(0) != 0);
    for (auto _ : state)
        s.Draw();
    long long commands = 0;
    for (int i = 0; i < s.system.PassCount(); ++i)
        commands += static_cast<long long>(s.system.Pass(i).Commands.size());
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(DrawStillFrame)->ArgName("cached")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
