#pragma once
// Advances the animated components at frame step 6, in the order they became active: animators and
// particles on game time, timelines on unscaled time unless they ask otherwise.

#include <cstddef>
#include <vector>

#include "engine/loop/EngineSystem.h"

namespace engine {

class AnimatedComponent;
class Engine;

class AnimationSystem : public EngineSystem {
public:
    // Adds the system to engine once; later calls return the same one.
    static AnimationSystem& Install(Engine& engine);
    // The system of the current engine, installed on first use.
    static AnimationSystem& Get();

    void Register(AnimatedComponent& component);
    void Unregister(AnimatedComponent& component);
    size_t Count() const;

    void OnAnimate() override;

private:
    std::vector<AnimatedComponent*> members;  // null entries left by leavers, compacted after a pass
    int passes = 0;                           // nesting depth of OnAnimate
};

}  // namespace engine
