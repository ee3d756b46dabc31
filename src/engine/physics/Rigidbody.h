#pragma once
// A 3D ballistic body: gravity, drag, velocity and spin, no collisions. Angular velocity is in degrees
// per second about each world axis. There is no inertia tensor: torque is divided by the mass.

#include "engine/physics/PhysicsBody.h"

namespace engine {

class Rigidbody : public PhysicsBody {
public:
    float Mass = 1;
    float Drag = 0;  // fraction of the velocity lost per second
    float AngularDrag = 0.05f;
    Vector3 Velocity;
    Vector3 AngularVelocity;  // degrees per second
    bool UseGravity = true;
    // Moved only by MovePosition / MoveRotation; forces, velocity and gravity are ignored.
    bool IsKinematic = false;
    // Off: its colliders take part in no trigger contact (queries still see them).
    bool DetectCollisions = true;

    bool Is2D() const override { return false; }
    bool TakesPartInContacts() const override { return DetectCollisions; }

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Where the body goes at the next physics step (kinematic or not).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

protected:
    Motion Integrate(float dt, Vector3& position, Quaternion& rotation) override;

private:
    Vector3 pendingAcceleration;
    Vector3 pendingAngularAcceleration;
    Vector3 movePosition;
    Quaternion moveRotation;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
};

}  // namespace engine
