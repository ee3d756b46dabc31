#pragma once
// What objects, components and scenes work on: the registries of the engine that runs now. The
// engine makes its context current while it lives and while it steps a frame, so that scene code
// reaches the registries without knowing the frame loop.

namespace engine {

class ObjectRegistry;
class SceneManager;
class RoutineScheduler;

class FrameContext {
public:
    FrameContext(ObjectRegistry& objectRegistry, SceneManager& sceneManager, RoutineScheduler& scheduler)
        : objects(objectRegistry), scenes(sceneManager), routines(scheduler) {}
    FrameContext(const FrameContext&) = delete;
    FrameContext& operator=(const FrameContext&) = delete;

    // The current context; aborts with a message when no engine runs.
    static FrameContext& Current();
    static FrameContext* CurrentOrNull();
    // Makes context (or none) current and returns the one that was.
    static FrameContext* MakeCurrent(FrameContext* context);

    ObjectRegistry& Objects() const { return objects; }
    SceneManager& Scenes() const { return scenes; }
    RoutineScheduler& Routines() const { return routines; }

private:
    ObjectRegistry& objects;
    SceneManager& scenes;
    RoutineScheduler& routines;
};

}  // namespace engine
