/*
 * Holds the animated components in joining order and advances those active and enabled, with the
 * scaled or unscaled step each asks for. A component's system pointer records its membership, so
 * joining or leaving twice does nothing. Advance may itself make components join or leave, so
 * Unregister only blanks entries during a pass, and OnAnimate removes them when the outermost pass
 * ends.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <memory>

#include "engine/anim/AnimatedComponent.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"

namespace engine {

AnimationSystem& AnimationSystem::Install(Engine& engine) {
    if (auto* s = engine.GetSystem<AnimationSystem>()) return *s;
    return *engine.AddSystem(std::make_unique<AnimationSystem>());
}

AnimationSystem& AnimationSystem::Get() {
    return Install(Engine::Current());
}

void AnimationSystem::Register(AnimatedComponent& c) {
    if (c.system == this) return;
    if (c.system) c.system->Unregister(c);
    c.system = this;
    members.push_back(&c);
}

void AnimationSystem::Unregister(AnimatedComponent& c) {
    if (c.system != this) return;
    c.system = nullptr;
    auto it = std::find(members.begin(), members.end(), &c);
    if (it == members.end()) return;
    if (passes > 0) {
        *it = nullptr;  // the running pass keeps its indices
    } else {
        members.erase(it);
    }
}

size_t AnimationSystem::Count() const {
    return static_cast<size_t>(
        std::count_if(members.begin(), members.end(), [](auto* m) { return m != nullptr; }));
}

void AnimationSystem::OnAnimate() {
    float scaled = Time::DeltaTime(), unscaled = Time::UnscaledDeltaTime();
    ++passes;
    size_t n = members.size();  // components that join during the pass start next frame
    // Goes by index because a component joining during the pass may reallocate the list, which
    // would invalidate iterators.
    for (size_t i = 0; i < n; ++i) {
        AnimatedComponent* c = members[i];
        if (c && c->IsActiveAndEnabled()) c->Advance(c->UseUnscaledTime ? unscaled : scaled);
    }
    if (--passes == 0) std::erase(members, nullptr);
}

}  // namespace engine
