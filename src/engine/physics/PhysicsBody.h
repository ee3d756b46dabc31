#pragma once
// Base of the ballistic bodies (Rigidbody, Rigidbody2D). A body moves its object at each physics step
// while it is enabled and its object is active; it never collides with anything. Colliders on its object
// and below it are attached to it, which is what makes them able to start trigger contacts.

#include "engine/scene/Component.h"

namespace engine {

class PhysicsSystem;

enum class ForceMode {
    Force,           // mass-scaled, spread over the next step
    Impulse,         // mass-scaled, at once
    VelocityChange,  // at once, mass ignored
    Acceleration,    // spread over the next step, mass ignored
};

class PhysicsBody : public Component {
public:
    virtual bool Is2D() const = 0;
    // False when the body's colliders sit out trigger contacts altogether.
    virtual bool TakesPartInContacts() const = 0;
    // False for a body that never moves (a static 2D body): its colliders behave like plain ones.
    virtual bool CountsAsBody() const { return true; }

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

protected:
    struct Motion {
        bool Moved = false;   // position was changed
        bool Turned = false;  // rotation was changed
    };
    // One physics step of dt seconds from the given world pose, which it updates.
    virtual Motion Integrate(float dt, Vector3& position, Quaternion& rotation) = 0;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system = nullptr;  // set while registered
};

}  // namespace engine
