/*
 * Advances a 3D body by one step of explicit integration. Forces and torques either collect in
 * pending accelerations or change the velocities at once; Integrate applies what collected, writes
 * the new pose and then drops pending values and move targets. A steady push therefore has to be
 * added again before each step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/Physics.h"

namespace engine {

namespace {
// A zero, negative or NaN mass fails the comparison and becomes 1e-7, so the divisions below stay
// finite for ordinary forces.
float SafeMass(float mass) {
    return mass > 1e-7f ? mass : 1e-7f;
}
// Drag 2 with dt 0.02 keeps 0.96 of the velocity; the clamp stops a large drag * dt from reversing
// it.
float Damping(float drag, float dt) {
    return Mathf::Clamp01(1 - drag * dt);
}
}  // namespace

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (IsKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            pendingAcceleration += force / SafeMass(Mass);
            break;
        case ForceMode::Acceleration:
            pendingAcceleration += force;
            break;
        case ForceMode::Impulse:
            Velocity += force / SafeMass(Mass);
            break;
        case ForceMode::VelocityChange:
            Velocity += force;
            break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (IsKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            pendingAngularAcceleration += torque / SafeMass(Mass);
            break;
        case ForceMode::Acceleration:
            pendingAngularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            AngularVelocity += torque / SafeMass(Mass);
            break;
        case ForceMode::VelocityChange:
            AngularVelocity += torque;
            break;
    }
}

void Rigidbody::MovePosition(const Vector3& position) {
    movePosition = position;
    hasMovePosition = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    moveRotation = rotation;
    hasMoveRotation = true;
}

PhysicsBody::Motion Rigidbody::Integrate(float dt, Vector3& position, Quaternion& rotation) {
    Motion m;
    if (!IsKinematic) {
        Vector3 acceleration = pendingAcceleration;
        if (UseGravity) acceleration += Physics::Gravity;
        // Velocity changes before position uses it: from rest, with acceleration -10, dt 0.1 and
        // no drag, it becomes -1 and the body moves -0.1 in this same step.
        Velocity = (Velocity + acceleration * dt) * Damping(Drag, dt);
        AngularVelocity = (AngularVelocity + pendingAngularAcceleration * dt) * Damping(AngularDrag, dt);
    }
    // Cleared for kinematic bodies too, so forces gathered before the switch don't fire when the
    // body turns dynamic again.
    pendingAcceleration = {};
    pendingAngularAcceleration = {};

    if (hasMovePosition) {
        position = movePosition;
        m.Moved = true;
    } else if (!IsKinematic && Velocity != Vector3::Zero()) {
        position += Velocity * dt;
        m.Moved = true;
    }
    if (hasMoveRotation) {
        rotation = moveRotation;
        m.Turned = true;
    } else if (!IsKinematic) {
        float speed = AngularVelocity.Magnitude();
        if (speed > 0) {
            // Multiplying on the left turns about world axes, and normalizing stops rounding
            // errors from building up over many steps.
            rotation = (Quaternion::AngleAxis(speed * dt, AngularVelocity) * rotation).Normalized();
            m.Turned = true;
        }
    }
    hasMovePosition = hasMoveRotation = false;
    return m;
}

}  // namespace engine
