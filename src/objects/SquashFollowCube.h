#pragma once
// The squash-follow block: it sleeps until the player's character comes within two cells, shakes a
// moment, then hunts the character cell by cell, always along the free direction that points most
// nearly at it. A creature in its way is pushed on when the cell beyond is free and struck when it is
// taken, the first time of each only after a lunge; it never pushes or strikes upwards, and meeting
// the character straight above puts it back to sleep. It moves itself, without a mover.

#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "world/Recyclable.h"
#include "world/WorldObject.h"

namespace game {

class SquashFollowCube : public WorldObject, public Recyclable {
public:
    float AccelerationMagnitude = 25;
    // Shaking time between waking and the first move.
    float MoveDelay = 1;
    float MaxSpeed = 5;

    static float Cosine(const engine::Vector3& a, const engine::Vector3& b);
    bool ShouldBeAwake() const;
    // Chooses the next step and claims its cell or acts on its occupant; true when a glide is to run.
    bool ShouldBeMoving(engine::Vector3& direction);
    engine::Routine ShakeRoutine();

    bool Awake() const { return awake; }
    bool Shaking() const { return shaking; }
    bool Gliding() const { return moving; }
    const engine::Vector3& Velocity() const { return velocity; }
    const engine::Vector3& TargetPosition() const { return targetPosition; }
    const std::vector<engine::Vector3>& StuckDirections() const { return stuckDirections; }

    void OnPhysicsTick() override;
    bool TriggersWalkAnimation() const override { return false; }
    void OnRecycled() override;

private:
    engine::Vector3 velocity;
    engine::Vector3 acceleration;
    engine::Vector3 targetPosition;
    std::vector<engine::Vector3> stuckDirections;
    bool awake = false;
    bool shaking = false;
    bool moving = false;
    bool smashing = false;
    bool pushing = false;
};

}  // namespace game
