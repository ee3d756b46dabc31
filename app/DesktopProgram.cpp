#include "DesktopProgram.h"

#include <cstdio>
#include <memory>

#include "GameSetup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/ScriptedInput.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/render/RenderSystem.h"

namespace app {

namespace {

DesktopProgram* current = nullptr;

// Ends a --frames run after its last frame.
class FrameLimit : public engine::EngineSystem {
public:
    FrameLimit(engine::Engine& e, long long frames) : engine(e), last(e.Clock().frameCount + frames) {}
    void OnEndOfFrame() override {
        if (engine.Clock().frameCount >= last && !engine.QuitRequested()) engine.RequestQuit(0);
    }

private:
    engine::Engine& engine;
    long long last;
};

}  // namespace

DesktopProgram::DesktopProgram(DesktopOptions o) : options(std::move(o)), previous(current) {
    current = this;
}

DesktopProgram::~DesktopProgram() {
    current = previous;
}

DesktopProgram* DesktopProgram::Current() {
    return current;
}

int DesktopProgram::Run() {
    std::optional<engine::InputScript> script;
    if (!options.Script.empty()) {
        std::string why;
        script = engine::InputScript::Load(options.Script, &why);
        if (!script) {
            std::fprintf(stderr, "quenlow: --script: %s\n", why.c_str());
            return 2;
        }
    }

    const std::filesystem::path userDir =
        options.UserDir.empty() ? engine::Preferences::DefaultUserDir() : options.UserDir;
    // One game per user folder: a second one would save over the first one's progress.
    engine::FolderLock lock;
    switch (lock.Take(userDir)) {
        case engine::FolderLock::Result::Taken:
            break;
        case engine::FolderLock::Result::Held:
            std::fprintf(stderr,
                         "quenlow: another quenlow is already playing with the user folder %s; close it, or "
                         "give this one a folder of its own with --user-dir\n",
                         userDir.c_str());
            return 1;
        case engine::FolderLock::Result::Failed:
            // Playing unlocked beats not playing; the preferences report their own trouble.
            engine::Log::Warning(lock.Error());
            break;
    }

    engine::SdlBackendOptions window;
    window.Width = options.Width;
    window.Height = options.Height;
    window.Fullscreen = options.Fullscreen;
    window.Mute = options.Mute;
    // A screenshot is drawn offscreen on a fixed clock, so the same run gives the same picture.
    window.Offscreen = !options.Screenshot.empty();
    if (window.Offscreen) window.FixedStep = 1.0 / 60.0;
    std::string error;
    std::unique_ptr<engine::SdlBackend> created = engine::SdlBackend::Create(window, &error);
    if (!created) {
        std::fprintf(stderr,
                     "quenlow: %s\n(without a display, SDL_VIDEODRIVER=dummy runs the game offscreen)\n",
                     error.c_str());
        return 1;
    }
    engine::SdlBackend* backend = created.get();

    int exitCode = 0;
    {
        engine::Engine engine(std::move(created));
        auto& preferences = engine::Preferences::Instance();
        const bool preferencesOpen = preferences.Open(userDir / engine::Preferences::DefaultFileName);
        if (options.Seed) engine::Random::InitState(*options.Seed);

        engine::RenderSystem::Install(engine);
        engine::InputSystem::Install(engine);
        engine::AudioSystem::Install(engine);
        InstallGame(engine, options);
        if (script) engine::ScriptedInput::Install(engine).Play(*script);
        if (options.Frames > 0) engine.AddSystem(std::make_unique<FrameLimit>(engine, options.Frames));

        exitCode = engine.Run();

        if (!options.Screenshot.empty() && !backend->SaveScreenshot(options.Screenshot, &error)) {
            std::fprintf(stderr, "quenlow: --screenshot: %s\n", error.c_str());
            exitCode = 1;
        }
        if (options.Frames > 0) {
            const engine::FrameTimeStats t = backend->DrawTimes();
            char line[160];
            std::snprintf(line, sizeof line,
                          "Frame draw time over %d frames: p50 %.3f ms, p99 %.3f ms, max %.3f ms", t.Frames,
                          t.P50, t.P99, t.Max);
            engine::Log::Info(line);
        }
        if (OnQuit) OnQuit();
        if (preferencesOpen) preferences.Save();
    }
    return exitCode;
}

}  // namespace app
