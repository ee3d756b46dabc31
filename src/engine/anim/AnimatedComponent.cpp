/*
 * Joins the current engine's animation system on activation and leaves the joined one, if any, on
 * deactivation or destruction.
 */
#include "engine/anim/AnimatedComponent.h"

#include "engine/anim/AnimationSystem.h"

namespace engine {

void AnimatedComponent::OnActivated() {
    AnimationSystem::Get().Register(*this);
}

void AnimatedComponent::OnDeactivated() {
    if (system) system->Unregister(*this);
}

void AnimatedComponent::OnDestroyed() {
    if (system) system->Unregister(*this);
}

}  // namespace engine
