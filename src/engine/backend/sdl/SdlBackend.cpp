/*
 * Runs the engine on SDL: it owns the window, renderer, font metrics, audio output and clock.
 * Create must succeed before anything else is used. PumpEvents turns SDL events into input and
 * engine calls, Render draws the frame and tops up the sound, and Pace waits for the next deadline
 * or steps a fixed clock. They share the drawable size and the offscreen target, which
 * UpdateViewport keeps in step with the window.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
constexpr size_t DrawTimeSamples = 1 << 16;
constexpr double SleepMargin = 0.0015;  // SDL_Delay may oversleep by about this much

// Reads SDL's error text at the point of failure, before the cleanup makes further SDL calls that
// could replace it.
void Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
}
}  // namespace

// When Open fails partway, the destructor runs on return and releases just the parts that were
// made.
std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendOptions& options, std::string* error) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    if (!backend->Open(options, error)) return nullptr;
    return backend;
}

bool SdlBackend::Open(const SdlBackendOptions& options, std::string* error) {
    clockStart = SDL_GetPerformanceCounter();
    clockFrequency = static_cast<double>(SDL_GetPerformanceFrequency());
    offscreen = options.Offscreen;
    fixedStep = options.FixedStep > 0 ? options.FixedStep : 0;

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Fail(error, "cannot open a display");
        return false;
    }
    sdlInitialized = true;
    // A failure here only loses controllers, so it is logged and opening goes on.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
    // SDL starts with text input on; the game turns it on while a text field wants it.
    SDL_StopTextInput();

    int width = options.Width, height = options.Height;
    // One missing dimension discards both, so the default shape is never mixed with a requested
    // size.
    if (width <= 0 || height <= 0) {
        width = SdlBackendOptions::DefaultWidth;
        height = SdlBackendOptions::DefaultHeight;
        // The portrait default is taller than many laptop screens: shrink it to fit, keeping its shape.
        SDL_Rect usable{};
        if (!offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
            usable.h < height + 64) {
            // For a 720 by 1280 default and a usable height of 900, the scale is 836 / 1280 and
            // the window becomes 470 by 836.
            const double scale = (usable.h - 64) / static_cast<double>(height);
            width = std::max(1, static_cast<int>(width * scale));
            height = std::max(1, static_cast<int>(height * scale));
        }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (offscreen)
        flags |= SDL_WINDOW_HIDDEN;
    else if (options.Fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    fullscreen = !offscreen && options.Fullscreen;
    window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                              height, flags);
    if (!window) {
        Fail(error, "cannot open a window");
        return false;
    }
    // The minimum never exceeds the opening size, so a window asked for at 100 by 100 is not
    // forced larger.
    SDL_SetWindowMinimumSize(window, std::min(width, 180), std::min(height, 320));

    const Uint32 vsync = options.Vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (offscreen) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    } else {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
        // Second try without demanding acceleration; target textures and the vsync choice are
        // still required.
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE | vsync);
    }
    if (!renderer) {
        Fail(error, "cannot draw in the window");
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name) SystemInfo::SetGraphicsDeviceName(info.name);
    // SDL_Renderer draws into one target at a time.
    SystemInfo::SetSupportedRenderTargetCount(1);

    drawing = std::make_unique<SdlRenderer>(renderer);
    metrics = std::make_unique<SdlFontMetrics>();
    FontMetrics::Install(metrics.get());
    UpdateViewport();

    // Sound is optional: a failed open does not fail the backend. Muting keeps the device open at
    // volume 0, so the mix still advances the sources.
    if (options.Audio && audio.Open()) audio.SetMasterVolume(options.Mute ? 0.0f : 1.0f);
    return true;
}

// Order matters: textures go before the renderer that owns them, the renderer before its window,
// and SDL itself last.
SdlBackend::~SdlBackend() {
    mapper.CloseControllers();
    audio.Close();
    // Uninstalls the metrics only if they are still the current ones, so another installed object
    // is left alone and no pointer to the freed one remains.
    if (metrics && &FontMetrics::Current() == metrics.get()) FontMetrics::Install(nullptr);
    metrics.reset();
    drawing.reset();
    if (screenTarget) SDL_DestroyTexture(screenTarget);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (imageInitialized) IMG_Quit();
    if (sdlInitialized) SDL_Quit();
}

double SdlBackend::Now() const {
    // Subtracting as integers first keeps the precision that a large counter would lose as a
    // double.
    return static_cast<double>(SDL_GetPerformanceCounter() - clockStart) / clockFrequency;
}

double SdlBackend::RealTime() {
    // With a fixed step, time stands still within a frame and moves when Pace adds the step.
    return fixedStep > 0 ? fixedNow : Now();
}

// Window units and drawable pixels differ on high-density displays, so the mapper gets both sizes.
// Needs the window and the renderer to exist.
void SdlBackend::UpdateViewport() {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetRendererOutputSize(renderer, &dw, &dh);
    if (dw <= 0 || dh <= 0) {
        dw = w;
        dh = h;
    }
    windowWidth = w;
    windowHeight = h;
    mapper.SetViewport(w, h, dw, dh);
    // Runs each frame, so the screen size is published and the offscreen texture remade only when
    // the pixels change.
    if (dw != drawableWidth || dh != drawableHeight) {
        drawableWidth = dw;
        drawableHeight = dh;
        SystemInfo::SetScreenSize(dw, dh);
        if (offscreen) {
            if (screenTarget) SDL_DestroyTexture(screenTarget);
            screenTarget =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, dw, dh);
            if (!screenTarget)
                Log::Error(std::string("The offscreen screen cannot be made: ") + SDL_GetError());
        }
    }
    float hdpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetDisplayDPI(display, nullptr, &hdpi, nullptr) == 0 && hdpi > 0 && w > 0) {
        // Scales the display's figure from window units to pixels: 110 dpi with 1440 pixels across
        // 720 units gives 220.
        SystemInfo::SetScreenDpi(hdpi * static_cast<float>(dw) / static_cast<float>(w));
    } else {
        SystemInfo::SetScreenDpi(0);
    }
}

void SdlBackend::SetFullscreen(bool value) {
    if (offscreen || value == fullscreen) return;
    if (SDL_SetWindowFullscreen(window, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Fullscreen cannot be changed: ") + SDL_GetError());
        return;
    }
    // Changed only after SDL succeeds, so the toggle in PumpEvents always starts from the window's
    // real mode.
    fullscreen = value;
    UpdateViewport();
}

void SdlBackend::PumpEvents(Engine& engine) {
    InputSystem& input = InputSystem::Install(engine);
    InputFeed& feed = input.Feed();
    // Text input follows what the game asked for in the last frame.
    if (input.TextInputWanted() != mapper.TextMode()) {
        mapper.SetTextMode(input.TextInputWanted());
        if (mapper.TextMode()) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    feed.SetMousePresent(true);
    feed.SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    // Done before polling so that this frame's events are mapped with current sizes.
    UpdateViewport();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The renderer lost its textures (a graphics device reset): all are made again on use.
        if (event.type == SDL_RENDER_DEVICE_RESET) {
            drawing->ForgetTextures();
            if (screenTarget) {
                SDL_DestroyTexture(screenTarget);
                screenTarget = nullptr;
                // Zeroing the recorded size makes UpdateViewport see a change and build the target
                // again.
                drawableWidth = drawableHeight = 0;
                UpdateViewport();
            }
        }
        const SdlEventEffect effect = mapper.Map(event, feed);
        if (effect.Resized) UpdateViewport();
        if (effect.ToggleFullscreen) SetFullscreen(!fullscreen);
        if (effect.Focus) engine.InjectAppFocus(*effect.Focus);
        if (effect.Pause) engine.InjectAppPause(*effect.Pause);
        if (effect.BackRequest) engine.InjectBackRequest();
        if (effect.Quit) {
            // A handler replaces the default quit, so with one set the engine stops only if the
            // handler arranges it.
            if (OnQuitRequested)
                OnQuitRequested(engine);
            else
                engine.RequestQuit(0);
        }
    }
}

void SdlBackend::Render(Engine& engine) {
    const double start = Now();
    if (const RenderSystem* system = engine.GetSystem<RenderSystem>()) {
        // The target is null when drawing to a window, which SDL takes as the window itself.
        drawing->DrawFrame(*system, screenTarget);
    } else {
        SDL_SetRenderTarget(renderer, screenTarget);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    // Must come before presenting, since SDL leaves the back buffer's contents undefined
    // afterwards.
    WritePendingCaptures();
    if (offscreen)
        SDL_RenderFlush(renderer);
    else
        SDL_RenderPresent(renderer);
    // The time includes captures and any vsync wait inside the present, but not the audio mixing
    // below.
    const auto ms = static_cast<float>((Now() - start) * 1000.0);
    // Once full, the list is a ring indexed by frame number: frame 70000 overwrites slot 4464 of
    // 65536.
    if (drawTimes.size() < DrawTimeSamples)
        drawTimes.push_back(ms);
    else
        drawTimes[static_cast<size_t>(engine.Clock().frameCount) % DrawTimeSamples] = ms;

    if (AudioSystem* sound = engine.GetSystem<AudioSystem>()) audio.Update(*sound);
}

void SdlBackend::Pace(double target) {
    if (fixedStep > 0) {
        fixedNow += fixedStep;
        return;
    }
    // Written as a negation so that NaN is turned away along with zero and negative targets.
    if (!(target > 0)) return;
    double now = Now();
    if (nextDeadline < 0) nextDeadline = now;
    // Counts from the last deadline, not from now, so small delays are made up. With a target of
    // 0.016 and a last deadline of 1.000, arriving at 1.020 is 0.004 late and returns without
    // waiting; arriving at 1.050 is 0.034 late and restarts the schedule there.
    nextDeadline += target;
    // More than a frame behind (a stall, a breakpoint): start the schedule again instead of racing.
    if (now - nextDeadline > target) {
        nextDeadline = now;
        return;
    }
    double remaining = nextDeadline - now;
    // Sleeps for most of the wait and yields through the rest: with 0.010 s left it asks for 8 ms,
    // the fraction being cut off.
    if (remaining > SleepMargin) SDL_Delay(static_cast<Uint32>((remaining - SleepMargin) * 1000.0));
    while (Now() < nextDeadline)
        std::this_thread::yield();
}

bool SdlBackend::SaveScreenshot(const std::filesystem::path& file, std::string* error) {
    return WritePng(screenTarget, drawableWidth, drawableHeight, file, error);
}

FrameTimeStats SdlBackend::DrawTimes() const {
    FrameTimeStats stats;
    if (drawTimes.empty()) return stats;
    // Sorts a copy, because the ring's slots must keep their order for Render.
    std::vector<float> sorted(drawTimes);
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
        // Nearest-rank percentile: of 5 samples, 0.5 picks index 2 and 0.99 picks index 4, so each
        // result is a measured time and not an interpolation.
        const auto i = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size()))) - 1;
        return static_cast<double>(sorted[std::min(i, sorted.size() - 1)]);
    };
    stats.Frames = static_cast<int>(sorted.size());
    stats.P50 = at(0.5);
    stats.P99 = at(0.99);
    stats.Max = sorted.back();
    return stats;
}

}  // namespace engine
