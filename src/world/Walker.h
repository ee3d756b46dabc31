#pragma once
// The walking and falling mover of grid objects (the character, enemies, the chicken, the push and
// gift blocks). Each physics step it either lets its object fall under clamped gravity until it lands
// on the object below, or walks it one cell at a time toward Direction: it accelerates, hands the
// object over to the next cell once past half way, and when the step is refused or ends it eases the
// object into its cell centre before it reports the blocker. It keeps the section matrices
// consistent through the object's MoveCoord and feeds the object's animator.

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "world/Coord.h"
#include "world/Movable.h"

namespace engine {
class Animator;
class Rigidbody2D;
}  // namespace engine

namespace game {

class WorldObject;

class Walker : public Movable {
public:
    bool IsGrounded = false;
    // The vertical speed in the air lies between these: a falling object moves down at least
    // MinFallVelocity and at most MaxFallVelocity fast (both negative).
    float MinFallVelocity = -4;
    float MaxFallVelocity = -40;
    // Refuse a step onto a cell without solid ground below (patrolling enemies).
    bool StopBeforeFall = false;
    bool Decelerate = true;
    // The parachute: a slower fall, a glide into the column, no air strikes.
    bool AirControl = false;
    float AirControlFallVelocity = -8;
    // Receives the walking parameters ("moving", "falling", "fallVelocity", ...).
    engine::Ref<engine::Animator> Animator;

    // Once: finds the object and sinks it through empty cells, coins and enemies (at most 20 cells)
    // onto the first other object.
    void Initialize() override;
    // A walk request; ignored while sliding on a slippery block.
    void Move(const engine::Vector3& direction) override;
    // Ends the walk request, unless the object stands on a slippery block.
    void Stop();
    void Jump(float velocity);
    // Puts the object at once on whatever lies in the cell below.
    void InstantGround();
    // Where the object's box rests on top of ground's box, centred over it.
    engine::Vector3 GroundedPosition(const WorldObject* ground) const;
    // An object's collider box; an empty box at the origin without one.
    static engine::Bounds GetBounds(const WorldObject* wo);

    void OnPhysicsTick() override;

private:
    void StepInAir(WorldObject& wo, WorldObject* ground, const engine::Vector3& centre);
    void StepOnGround(WorldObject& wo, WorldObject* ground, const engine::Vector3& centre);
    void FeedAnimator();
    bool AnimatorActive() const;
    void SetTrigger(const char* name);

    bool stoppedBeforeFall = false;
    // The "Player"-tagged object faces right.
    bool changeDirection = false;
    engine::Ref<engine::Rigidbody2D> playerRigidBody;
    bool lookedForRigidBody = false;
};

}  // namespace game
