/*
 * Drives a character from a velocity of its own. Each physics tick probes for ground, applies
 * gravity and the fall limits while airborne, passes the result to the rigid body and then updates
 * the animator, so the animation sees that tick's ground state.
 */
#include "player/SideScrollMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/loop/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Object.h"

namespace game {

void SideScrollMover::OnCreated() {
    if (!Animator) Animator = Owner().GetComponent<engine::Animator>();
    if (!rigidBody2d) rigidBody2d = Owner().GetComponent<engine::Rigidbody2D>();
}

void SideScrollMover::Jump() {
    // Relies on the last ground probe; clearing the flag below stops a second jump before the next
    // one.
    if (!IsGrounded) return;
    IsGrounded = false;
    velocity.y = jumpForce;
}

void SideScrollMover::OnPhysicsTick() {
    const engine::Vector3 p = Owner().Position();
    const int ground = engine::Layers::GetMask({GroundLayer});
    // An empty layer mask counts as no ground and skips the query.
    IsGrounded =
        ground != 0 && engine::Physics2D::OverlapBox({p.x, p.y - 0.1f}, {0.5f, 0.1f}, 0, ground) != nullptr;

    const float step = engine::Time::FixedDeltaTime();
    float vertical = 0;
    if (!IsGrounded) {
        velocity += engine::Physics2D::Gravity * step;
        // MaxFallVelocity is the lower bound and MinFallVelocity the upper, so the first must not
        // be greater than the second.
        velocity.y = std::clamp(velocity.y, MaxFallVelocity, MinFallVelocity);
        // Applied after the general clamp, so air control can only slow a fall, never speed it up.
        if (AirControl && velocity.y < AirControlFallVelocity) velocity.y = AirControlFallVelocity;
        vertical = velocity.y;
    }

    if (engine::Rigidbody2D* body = rigidBody2d.Get()) {
        // The body goes where the velocity takes it in one step, and keeps that velocity.
        const engine::Vector2 move{velocity.x, vertical};
        body->Velocity = move;
        body->MovePosition(engine::Vector2(p.x, p.y) + move * step);
    }
    engine::Animator* animator = Animator.Get();
    if (animator && animator->IsActiveAndEnabled()) {
        // Without a body the computed velocity is used, so the animator still gets its values.
        const engine::Vector2 v = rigidBody2d ? rigidBody2d->Velocity : engine::Vector2(velocity.x, vertical);
        animator->SetFloat("velocityX", std::abs(v.x));
        animator->SetFloat("velocityY", v.y);
        animator->SetBool("isGrounded", IsGrounded);
    }
}

}  // namespace game
