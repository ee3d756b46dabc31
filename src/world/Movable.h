#pragma once
// Base of the cell movers (the walker, the flyer): velocity, the speed and acceleration of walking and
// of easing, the requested direction, the easing plan, and the refused step reported once the mover
// has settled in its cell.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "world/Trajectory.h"

namespace game {

class WorldObject;

class Movable : public engine::Component {
public:
    engine::Vector3 Velocity;
    // Speed cap of walking and of easing, units per second.
    float MoveSpeed = 5;
    // Acceleration of walking and of easing, units per second squared.
    float Acceleration = 20;
    bool DebugLog = false;
    // The requested direction of motion; zero stops.
    engine::Vector3 Direction;
    // The grid object on the same scene object, found by Initialize.
    engine::Ref<WorldObject> Wo;

    virtual void Initialize();
    virtual void Move(const engine::Vector3& direction) = 0;

    bool Moving() const { return Velocity.SqrMagnitude() >= 1e-10f; }
    bool Initialized() const { return initialized; }
    const game::Trajectory& CurrentTrajectory() const { return trajectory; }
    // The object that refused the step under way, while the mover brakes into its cell; none otherwise.
    WorldObject* MoveTo() const { return moveTo.Get(); }

protected:
    game::Trajectory trajectory;
    // The object that refused the last step, and its direction; reported after settling.
    engine::Ref<WorldObject> moveTo;
    engine::Vector3 moveToDirection;
    bool initialized = false;
};

}  // namespace game
