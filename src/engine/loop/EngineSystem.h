#pragma once
// An engine service that takes part in the frame at fixed points (physics, input, animation,
// rendering, audio). Systems run in the order they were added.

namespace engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameStart() {}   // after the clocks
    virtual void OnInput() {}        // step 3, after the back end's event pump
    virtual void OnPhysicsStep() {}  // step 4, after the components' physics ticks of each step
    virtual void OnAnimate() {}      // step 6
    virtual void OnRender() {}       // step 8, before the back end draws
    virtual void OnEndOfFrame() {}   // step 9, before deferred destroys
};

}  // namespace engine
