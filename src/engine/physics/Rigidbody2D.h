#pragma once
// A 2D ballistic body in the x-y plane: gravity (scaled), drag, velocity and spin about z, no collisions.
// Its object keeps its z.

#include "engine/physics/PhysicsBody.h"

namespace engine {

enum class RigidbodyType2D {
    Dynamic,    // moved by velocity, forces and gravity
    Kinematic,  // moved only by MovePosition / MoveRotation
    Static,     // never moves; its colliders behave like colliders without a body
};

class Rigidbody2D : public PhysicsBody {
public:
    RigidbodyType2D BodyType = RigidbodyType2D::Dynamic;
    float Mass = 1;
    float Drag = 0;  // fraction of the velocity lost per second
    float AngularDrag = 0.05f;
    float GravityScale = 1;
    Vector2 Velocity;
    float AngularVelocity = 0;  // degrees per second about z
    // Off: the body does not move and its colliders take part in no trigger contact.
    bool Simulated = true;

    bool IsKinematic() const { return BodyType == RigidbodyType2D::Kinematic; }
    // true makes the body kinematic, false dynamic.
    void SetIsKinematic(bool value) {
        BodyType = value ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
    }

    bool Is2D() const override { return true; }
    bool TakesPartInContacts() const override { return Simulated; }
    bool CountsAsBody() const override { return BodyType != RigidbodyType2D::Static; }

    void AddForce(const Vector2& force, ForceMode mode = ForceMode::Force);
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);
    // Where the body goes at the next physics step (dynamic or kinematic; a static body stays).
    void MovePosition(const Vector2& position);
    void MoveRotation(float degrees);

protected:
    Motion Integrate(float dt, Vector3& position, Quaternion& rotation) override;

private:
    Vector2 pendingAcceleration;
    float pendingAngularAcceleration = 0;
    Vector2 movePosition;
    float moveRotation = 0;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
};

}  // namespace engine
