#pragma once
// The desktop back end: a resizable, high-DPI aware SDL window (portrait by default), drawing with
// SDL_Renderer, text with SDL_ttf, sound through the engine's mixer into an SDL audio queue, input
// from SDL events (see SdlInputMapper), and frame pacing at the engine's target frame rate with a
// high-resolution clock. SystemInfo's screen size and DPI follow the drawable area.
//
// Offscreen mode (for screenshots, also under SDL_VIDEODRIVER=dummy) hides the window, draws with
// the software renderer into a target the size of the drawable area and never presents; with a
// fixed step its clock moves by exactly that much each frame, so a run of N frames always shows
// the same picture.

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlAudioOutput.h"
#include "engine/backend/sdl/SdlFontMetrics.h"
#include "engine/backend/sdl/SdlInputMapper.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/loop/Backend.h"

namespace engine {

struct SdlBackendOptions {
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    std::string Title = "Quenlow";
    // The window in screen coordinates; 0: the default, shrunk to fit the display.
    int Width = 0;
    int Height = 0;
    bool Fullscreen = false;
    bool Offscreen = false;
    bool Audio = true;
    bool Mute = false;
    bool Vsync = false;
    // Seconds the clock moves per frame; 0: the real clock.
    double FixedStep = 0;
};

// Draw times of frames, in milliseconds.
struct FrameTimeStats {
    int Frames = 0;
    double P50 = 0;
    double P99 = 0;
    double Max = 0;
};

class SdlBackend : public Backend {
public:
    // The window, its renderer and the sound; nullptr with error set when no display opens.
    static std::unique_ptr<SdlBackend> Create(const SdlBackendOptions& options, std::string* error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    double RealTime() override;
    void PumpEvents(Engine& engine) override;
    void Render(Engine& engine) override;
    void Pace(double targetFrameSeconds) override;
    bool IsHeadless() const override { return false; }
    bool Deterministic() const override { return fixedStep > 0; }

    // Called for a quit request from the window system (closing the window, a signal); without
    // one the engine is asked to quit.
    std::function<void(Engine&)> OnQuitRequested;

    bool IsFullscreen() const { return fullscreen; }
    void SetFullscreen(bool value);
    SdlAudioOutput& Audio() { return audio; }
    SdlRenderer& Drawing() { return *drawing; }
    SdlInputMapper& InputMapper() { return mapper; }
    SDL_Window* Window() const { return window; }
    int DrawableWidth() const { return drawableWidth; }
    int DrawableHeight() const { return drawableHeight; }

    // Writes the last drawn frame as a PNG (offscreen mode); false with error set when it cannot.
    bool SaveScreenshot(const std::filesystem::path& file, std::string* error);
    // Captures are written while the next frame is drawn, before it is shown (SdlCapture.cpp).
    void CapturePng(uint64_t targetId, std::filesystem::path file, CaptureDone done) override;
    FrameTimeStats DrawTimes() const;

private:
    SdlBackend() = default;
    bool Open(const SdlBackendOptions& options, std::string* error);
    void UpdateViewport();
    double Now() const;
    // Writes a drawn SDL target (nullptr: the screen) of that size as a PNG.
    bool WritePng(SDL_Texture* target, int width, int height, const std::filesystem::path& file,
                  std::string* error);
    void WritePendingCaptures();

    struct Capture {
        uint64_t targetId = 0;
        std::filesystem::path file;
        CaptureDone done;
    };
    std::vector<Capture> captures;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* screenTarget = nullptr;  // offscreen mode's screen
    std::unique_ptr<SdlRenderer> drawing;
    std::unique_ptr<SdlFontMetrics> metrics;
    SdlAudioOutput audio;
    SdlInputMapper mapper;
    bool sdlInitialized = false;
    bool imageInitialized = false;
    bool offscreen = false;
    bool fullscreen = false;
    int drawableWidth = 0, drawableHeight = 0;
    int windowWidth = 0, windowHeight = 0;
    Uint64 clockStart = 0;
    double clockFrequency = 1;
    double fixedStep = 0;
    double fixedNow = 0;
    double nextDeadline = -1;
    std::vector<float> drawTimes;  // ms, one per rendered frame (bounded)
};

}  // namespace engine
