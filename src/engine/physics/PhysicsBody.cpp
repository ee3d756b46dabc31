/*
 * Registers a body with the physics system on activation and takes it out again on deactivation or
 * destruction.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine {

void PhysicsBody::OnActivated() {
    PhysicsSystem::Get().Register(*this);
}

void PhysicsBody::OnDeactivated() {
    if (system) system->Unregister(*this);
}

void PhysicsBody::OnDestroyed() {
    if (system) system->Unregister(*this);
}

}  // namespace engine
