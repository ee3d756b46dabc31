#pragma once
// The frame loop. Each frame runs in this fixed order:
//  1. clocks: real delta (capped), scaled delta, frame count;
//  2. pending scene loads and unloads;
//  3. input pump: back-end events, input systems, application pause / focus / back requests;
//  4. physics steps, as many as the scaled accumulator holds (none at time scale 0): pending OnStarted,
//     OnPhysicsTick in order, physics systems (bodies, trigger contacts), routines waiting for a step;
//  5. pending OnStarted, OnTick in order, delayed calls, routines waiting for a frame, game or real
//     seconds, a condition or an operation;
//  6. animation systems (animators, timelines, particles);
//  7. OnLateTick in order;
//  8. rendering systems and the back end's drawing (camera hooks);
//  9. routines waiting for the end of the frame, deferred destroys, memory of destroyed objects freed.

#include <memory>
#include <typeindex>
#include <vector>

#include "engine/loop/Backend.h"
#include "engine/loop/EngineSystem.h"
#include "engine/loop/FrameTimes.h"
#include "engine/loop/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/FrameContext.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

class Engine {
public:
    // The back end comes from the caller: the headless one (a manual clock) for tests and tools, the
    // SDL one for the desktop. Aborts with a message without one.
    explicit Engine(std::unique_ptr<Backend> backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (one at a time); aborts with a message when there is none. Its
    // registries are the current FrameContext the whole time.
    static Engine& Current();
    static Engine* CurrentOrNull();

    ObjectRegistry& Objects() { return objects; }
    SceneManager& Scenes() { return scenes; }
    RoutineScheduler& Routines() { return routines; }
    TimeState& Clock() { return time; }
    Backend& GetBackend() { return *backend; }

    template <typename T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems.push_back(std::move(system));
        return raw;
    }
    template <typename T>
    T* GetSystem() const {
        for (const auto& s : systems) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }

    // One frame on the back end's clock.
    void Step();
    // n frames, each moving a manual clock on by realDelta first (a real clock ignores it).
    void RunFrames(int n, double realDelta = 1.0 / 60.0);
    // Runs frames until a quit is requested; returns the exit code.
    int Run();
    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return quitRequested; }

    // Application events, delivered at the next input pump.
    void InjectAppPause(bool paused);
    void InjectAppFocus(bool focused);
    void InjectBackRequest();
    bool IsPaused() const { return appPaused; }
    bool IsFocused() const { return appFocused; }

    // What each frame's step cost without the back end's drawing, in processor time of the thread
    // (also under a manual clock).
    const FrameTimes& LogicTimes() const { return logicTimes; }

    int TargetFrameRate() const { return targetFrameRate; }
    void SetTargetFrameRate(int fps) { targetFrameRate = fps; }

private:
    // Makes engine (or none) current, with its registries; returns the engine that was.
    static Engine* MakeCurrent(Engine* engine);
    void DispatchAppEvents();
    void ForEachSystem(void (EngineSystem::*hook)());

    std::unique_ptr<Backend> backend;
    TimeState time;
    ObjectRegistry objects;
    SceneManager scenes;
    RoutineScheduler routines;
    FrameContext context;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    FrameTimes logicTimes;
    struct AppEvent {
        enum Kind { Pause, Focus, Back } kind;
        bool value;
    };
    std::vector<AppEvent> appEvents;
    bool appPaused = false;
    bool appFocused = true;
    bool quitRequested = false;
    int exitCode = 0;
    int targetFrameRate = 60;
    Engine* previous = nullptr;
};

}  // namespace engine
