#pragma once
// The straight-line mover of grid objects (smashing blocks, falling spikes, the crusher's head,
// fireballs): constant acceleration up to a speed cap. It keeps its cell until it passes the cell's
// centre, then claims the next cell when its object allows it; an occupied next cell is first offered
// to its own object's OnMoveTo, and a refusal leaves it resting at the cell centre.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class WorldObject;

class Projectile : public engine::Component {
public:
    float MaxVelocityMagnitude = 20;
    // The grid object on the same scene object, found at start.
    engine::Ref<WorldObject> Wo;

    void Move(const engine::Vector3& acceleration, const engine::Vector3& initialVelocity);
    void Stop();
    bool Moving() const { return velocity.SqrMagnitude() >= 1e-10f; }
    // The speed it was launched at (a batted-back fireball flies off as fast).
    float MoveSpeed() const { return initialVelocity.Magnitude(); }
    const engine::Vector3& Velocity() const { return velocity; }

    void OnStarted() override;
    void OnPhysicsTick() override;

private:
    engine::Vector3 acceleration;
    engine::Vector3 initialVelocity;
    engine::Vector3 velocity;
};

}  // namespace game
