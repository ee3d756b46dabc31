#pragma once
// The free-moving side-scroller body of the prototype: horizontal speed set by Move, a jump from the
// ground, gravity in the air with the fall speed held between two limits, and an animator fed with the
// body's velocity. It has nothing to do with the grid.

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class SideScrollMover : public engine::Component {
public:
    // The physics layer the ground probe looks for.
    static constexpr const char* GroundLayer = "Ground";

    bool IsGrounded = false;
    float MinFallVelocity = -4;
    float MaxFallVelocity = -20;
    bool AirControl = false;
    float AirControlFallVelocity = -7;
    engine::Ref<engine::Animator> Animator;
    float moveSpeed = 5;
    float jumpForce = 10;
    engine::Ref<engine::Rigidbody2D> rigidBody2d;
    engine::Vector2 velocity;

    void OnCreated() override;
    void OnPhysicsTick() override;

    void Move(engine::Vector2 direction) { velocity.x = direction.x * moveSpeed; }
    void Jump();
    engine::Rigidbody2D* getRigidbody2D() const { return rigidBody2d.Get(); }
};

}  // namespace game
