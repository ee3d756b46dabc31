#pragma once
// The horizontal easing plan of a cell mover: accelerate, coast at full speed, decelerate onto a
// target x, evaluated in closed form from the game time since it started. Only x moves; y and z stay.

#include "engine/core/Math.h"

namespace game {

class Movable;

class Trajectory {
public:
    struct DeltaVelocity {
        float delta = 0;     // distance covered
        float velocity = 0;  // velocity at the end
    };
    // Lengths of the three phases, in seconds.
    struct Phases {
        float Accelerate = 0;
        float Coast = 0;
        float Decelerate = 0;
        float Total() const { return Accelerate + Coast + Decelerate; }
    };

    // Starts a plan from the mover's position and velocity now toward target.x.
    void Setup(const Movable& moveable, const engine::Vector3& target);
    void Cancel(const Movable& moveable);
    // Sets the mover's velocity and x for now. True when the plan has ended (or none runs): the caller
    // then snaps onto the target and cancels it.
    bool Apply(Movable& moveable);

    // The distance and end velocity of t0 seconds accelerating, t1 coasting and t2 decelerating.
    DeltaVelocity AccelerateCoastDecelerate(float t0, float t1, float t2) const;
    // The actual distance reaches or passes the expected one in its direction (never for 0).
    static bool Overshoot(float expectedDelta, float actualDelta);
    // The plan for a mover of that top speed: a move too short to reach full speed and brake in time
    // finds its acceleration time by bisection.
    Phases Plan(float moveSpeed) const;

    bool Active() const { return active; }
    bool Decelerating() const { return decelerating; }
    float Delta() const { return delta; }

private:
    double startTime = 0;
    engine::Vector3 startPosition;
    engine::Vector3 startVelocity;
    engine::Vector3 targetPosition;
    float acceleration = 0;
    float delta = 0;
    bool decelerating = false;
    bool active = false;
};

}  // namespace game
