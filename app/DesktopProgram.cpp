/*
 * Takes the game from its parsed options to an exit code. Run() first deals with what can refuse
 * the start, in the order script, user folder lock, window, and then builds the engine, its
 * systems and the game. The engine lives in an inner block within the lock's lifetime, so the
 * closing saves happen before the lock object goes away. A file-wide pointer gives access to the
 * program object made last.
 */
#include "DesktopProgram.h"

#include <cstdio>
#include <memory>

#include "DesktopRun.h"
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

}  // namespace

// The old pointer is kept before it is replaced and the destructor puts it back, so nested
// programs must end in the reverse order of their making.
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

    std::string error;
    std::unique_ptr<engine::SdlBackend> created = engine::SdlBackend::Create(WindowOptions(options), &error);
    if (!created) {
        std::fprintf(stderr,
                     "quenlow: %s\n(without a display, SDL_VIDEODRIVER=dummy runs the game offscreen)\n",
                     error.c_str());
        return 1;
    }
    // Ownership moves into the engine below; this plain pointer is kept for FinishRun() and must
    // not be used after the engine is gone.
    engine::SdlBackend* backend = created.get();

    int exitCode = 0;
    {
        engine::Engine engine(std::move(created));
        auto& preferences = engine::Preferences::Instance();
        const bool preferencesOpen = preferences.Open(userDir / engine::Preferences::DefaultFileName);
        // Seeded before the game is installed, so random numbers these generators give during
        // setup already follow the seed.
        if (options.Seed) {
            engine::Random::InitState(*options.Seed);
            engine::EffectRandom::InitState(*options.Seed);
        }

        engine::RenderSystem::Install(engine);
        engine::InputSystem::Install(engine);
        engine::AudioSystem::Install(engine);
        InstallGame(engine, options);
        if (script) engine::ScriptedInput::Install(engine).Play(*script);
        LimitFrames(engine, options);

        // FinishRun() has to be called inside this block, because it uses the backend and the
        // current engine.
        exitCode = FinishRun(*backend, options, engine.Run(), "quenlow");
        if (OnQuit) OnQuit();
        // Preferences that did not open are not written back.
        if (preferencesOpen) preferences.Save();
    }
    return exitCode;
}

}  // namespace app
