/*
 * Drives the game frame by frame. Each Step moves the clocks, then hands control in a fixed order
 * to scenes, events, physics, ticks, routines, systems and the back end's drawing, and ends by
 * clearing out destroyed objects. Application events wait in a queue until the step's event phase.
 * Static access goes through one process-wide pointer, set to this engine while it is built,
 * stepped or torn down; a step puts the former one back afterwards. Quitting is a flag checked
 * between frames, so a frame that has begun still runs to its end.
 */
#include "engine/loop/Engine.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace engine {

namespace {
Engine* current = nullptr;
}

Engine::Engine(std::unique_ptr<Backend> b)
    : backend(std::move(b)),
      routines(time, [this] { return backend->RealTime() - time.startReal; }),
      context(objects, scenes, routines) {
    if (!backend) {
        std::fprintf(stderr, "fatal: an engine needs a back end\n");
        std::abort();
    }
    // Kept so that the destructor can hand the current place back to the engine that held it
    // before.
    previous = MakeCurrent(this);
    time.startReal = backend->RealTime();
}

Engine* Engine::MakeCurrent(Engine* engine) {
    Engine* was = current;
    current = engine;
    FrameContext::MakeCurrent(engine ? &engine->context : nullptr);
    return was;
}

// The engine is current during the teardown, so code run by dying objects finds this engine and
// its registries. Systems go last because components may still call them while being destroyed, as
// colliders do to unregister.
Engine::~Engine() {
    Engine* saved = MakeCurrent(this);
    scenes.DestroyAll();
    objects.ProcessDestroyQueue();
    routines.StopAll();
    objects.FreeGraveyard();
    systems.clear();
    // If this engine was the current one, its predecessor takes over again; if another was, that
    // one stays.
    MakeCurrent(saved == this ? previous : saved);
}

Engine& Engine::Current() {
    if (!current) {
        std::fprintf(stderr, "fatal: no engine is running\n");
        std::abort();
    }
    return *current;
}

Engine* Engine::CurrentOrNull() {
    return current;
}

void Engine::InjectAppPause(bool paused) {
    appEvents.push_back({AppEvent::Pause, paused});
}
void Engine::InjectAppFocus(bool focused) {
    appEvents.push_back({AppEvent::Focus, focused});
}
void Engine::InjectBackRequest() {
    appEvents.push_back({AppEvent::Back, true});
}
void Engine::RequestQuit(int code) {
    quitRequested = true;
    exitCode = code;
}

void Engine::DispatchAppEvents() {
    if (appEvents.empty()) return;
    std::vector<AppEvent> events;
    // Taking the whole queue first means an event injected by a handler waits for the next frame
    // and does not disturb this loop.
    events.swap(appEvents);
    for (const auto& e : events) {
        // The flags change before the components hear of it, so IsPaused and IsFocused already
        // give the new value inside the callbacks.
        if (e.kind == AppEvent::Pause) appPaused = e.value;
        if (e.kind == AppEvent::Focus) appFocused = e.value;
        objects.ForEachActive([&](Component& c) {
            switch (e.kind) {
                case AppEvent::Pause:
                    c.OnAppPaused(e.value);
                    break;
                case AppEvent::Focus:
                    c.OnAppFocus(e.value);
                    break;
                case AppEvent::Back:
                    c.OnBackRequested();
                    break;
            }
        });
    }
}

void Engine::ForEachSystem(void (EngineSystem::*hook)()) {
    // By index: a hook may install another system.
    for (size_t i = 0; i < systems.size(); ++i)
        (systems[i].get()->*hook)();
}

void Engine::Step() {
    Engine* saved = MakeCurrent(this);
    const double stepStart = ThreadCpuMilliseconds();
    time.stepStartedAt = Time::SteadySeconds();
    time.deterministic = backend->Deterministic();

    // 1. Clocks.
    double now = backend->RealTime() - time.startReal;
    double realDelta = now - time.realTime;
    if (realDelta < 0) realDelta = 0;
    time.realTime = now;
    // After a stall only maximumDelta enters unscaled and game time, while realTime keeps the full
    // length.
    time.unscaledDelta = realDelta > time.maximumDelta ? time.maximumDelta : realDelta;
    time.unscaledTime += time.unscaledDelta;
    time.deltaTime = time.unscaledDelta * time.timeScale;
    time.gameTime += time.deltaTime;
    ++time.frameCount;
    ForEachSystem(&EngineSystem::OnFrameStart);

    // 2. Scenes.
    scenes.ProcessPending();

    // 3. Input and application events.
    backend->PumpEvents(*this);
    ForEachSystem(&EngineSystem::OnInput);
    DispatchAppEvents();

    // 4. Physics steps.
    time.accumulator += time.deltaTime;
    int steps = 0;
    const double epsilon = 1e-9;
    // The epsilon lets a sum that rounding left a hair short still count as a full step. With
    // fixedDelta 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the next frame.
    while (time.fixedDelta > 0 && time.accumulator + epsilon >= time.fixedDelta && steps < 100) {
        time.accumulator -= time.fixedDelta;
        // A step granted through the epsilon can leave a tiny negative rest.
        if (time.accumulator < 0) time.accumulator = 0;
        ++steps;
        ++time.physicsSteps;
        time.fixedTime += time.fixedDelta;
        time.inPhysicsStep = true;
        objects.ProcessPendingStarts();
        objects.TickAll(ObjectRegistry::Tick::Physics);
        ForEachSystem(&EngineSystem::OnPhysicsStep);
        routines.ResumePhysicsWaiters();
        time.inPhysicsStep = false;
    }
    // At the limit the backlog is dropped, so one slow frame does not load the following ones with
    // its missed steps.
    if (steps == 100) time.accumulator = 0;

    // 5. Frame ticks, delayed calls and routines.
    objects.ProcessPendingStarts();
    objects.TickAll(ObjectRegistry::Tick::Frame);
    routines.ProcessInvokes();
    routines.ResumeFrameWaiters();

    // 6. Animation.
    ForEachSystem(&EngineSystem::OnAnimate);

    // 7. Late ticks.
    objects.TickAll(ObjectRegistry::Tick::Late);

    // 8. Rendering.
    ForEachSystem(&EngineSystem::OnRender);
    // Only the back end's drawing is timed apart and subtracted below; the OnRender hooks above
    // count as logic.
    const double drawStart = ThreadCpuMilliseconds();
    backend->Render(*this);
    const double drawMs = ThreadCpuMilliseconds() - drawStart;

    // 9. End of frame.
    routines.ResumeEndOfFrameWaiters();
    ForEachSystem(&EngineSystem::OnEndOfFrame);
    objects.ProcessDestroyQueue();
    objects.FreeGraveyard();

    logicTimes.Add(time.frameCount, ThreadCpuMilliseconds() - stepStart - drawMs);
    MakeCurrent(saved);
}

void Engine::RunFrames(int n, double realDelta) {
    for (int i = 0; i < n && !quitRequested; ++i) {
        // The clock must move before the step, which measures its delta from it.
        backend->Advance(realDelta);
        Step();
    }
}

int Engine::Run() {
    while (!quitRequested) {
        Step();
        // A rate of 60 asks for about 16.7 ms a frame; zero or less passes 0.
        backend->Pace(targetFrameRate > 0 ? 1.0 / targetFrameRate : 0.0);
    }
    return exitCode;
}

}  // namespace engine
