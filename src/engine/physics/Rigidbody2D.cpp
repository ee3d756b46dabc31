/*
 * Advances a body in the x-y plane by one step. AddForce and AddTorque act on dynamic bodies only,
 * filling pending accelerations or changing velocity directly, while MovePosition and MoveRotation
 * store targets of which the last before a step wins. Integrate consumes all of these, whether or
 * not the body could use them.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/physics/Physics2D.h"

namespace engine {

namespace {
float SafeMass(float mass) {
    return mass > 1e-7f ? mass : 1e-7f;
}
float Damping(float drag, float dt) {
    return Mathf::Clamp01(1 - drag * dt);
}
}  // namespace

// Simulated is not checked here: with it off, an impulse still changes Velocity and lasts, while a
// continuous force is discarded by the next Integrate.
void Rigidbody2D::AddForce(const Vector2& force, ForceMode mode) {
    if (BodyType != RigidbodyType2D::Dynamic) return;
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

void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
    if (BodyType != RigidbodyType2D::Dynamic) return;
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

void Rigidbody2D::MovePosition(const Vector2& position) {
    movePosition = position;
    hasMovePosition = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    moveRotation = degrees;
    hasMoveRotation = true;
}

PhysicsBody::Motion Rigidbody2D::Integrate(float dt, Vector3& position, Quaternion& rotation) {
    Motion m;
    const bool dynamic = BodyType == RigidbodyType2D::Dynamic;
    // Kinematic bodies pass this test but not the dynamic one, so they follow move targets and
    // ignore velocity.
    const bool moves = Simulated && BodyType != RigidbodyType2D::Static;
    if (Simulated && dynamic) {
        // A GravityScale of 0 makes the body float, and a negative one makes it rise against
        // gravity.
        Vector2 acceleration = pendingAcceleration + Physics2D::Gravity * GravityScale;
        Velocity = (Velocity + acceleration * dt) * Damping(Drag, dt);
        AngularVelocity = (AngularVelocity + pendingAngularAcceleration * dt) * Damping(AngularDrag, dt);
    }
    pendingAcceleration = {};
    pendingAngularAcceleration = 0;

    // A target replaces the velocity's displacement for this step, but Velocity itself was already
    // updated above and carries on afterwards.
    if (moves && hasMovePosition) {
        position = {movePosition.x, movePosition.y, position.z};
        m.Moved = true;
    } else if (Simulated && dynamic && Velocity != Vector2::Zero()) {
        position += Vector3(Velocity * dt);
        m.Moved = true;
    }
    if (moves && hasMoveRotation) {
        // Sets an absolute angle about z and discards any tilt about x or y, whereas the spin
        // below is added to the current rotation.
        rotation = Quaternion::Euler(0, 0, moveRotation);
        m.Turned = true;
    } else if (Simulated && dynamic && AngularVelocity != 0) {
        rotation = (Quaternion::AngleAxis(AngularVelocity * dt, Vector3::Forward()) * rotation).Normalized();
        m.Turned = true;
    }
    // Dropped even when the body is static or not simulated, so an old target can't make it jump
    // once it may move.
    hasMovePosition = hasMoveRotation = false;
    return m;
}

}  // namespace engine
