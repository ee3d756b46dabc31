#pragma once
// Base of the components the animation system advances once per frame (animators, legacy animations,
// timelines, particle systems). They join the system while active and enabled.

#include "engine/scene/Component.h"

namespace engine {

class AnimationSystem;

class AnimatedComponent : public Component {
public:
    // Game time (scaled) unless set; timelines start out unscaled.
    bool UseUnscaledTime = false;

    // One step of deltaTime seconds; the system calls it, tests may too.
    virtual void Advance(float deltaTime) = 0;

    // Subclasses that override these call the base first.
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    friend class AnimationSystem;
    AnimationSystem* system = nullptr;
};

}  // namespace engine
