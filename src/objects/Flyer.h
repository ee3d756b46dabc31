#pragma once
// The gravity-free mover of the flying enemy: it moves its grid object sideways one cell at a time.
// It speeds up while the next cell is free, takes that cell once nearer its centre than its own, and
// when the next cell is taken brakes into the centre of its own cell and then reports the blocker.

#include "engine/core/Math.h"
#include "world/Movable.h"

namespace game {

class Flyer : public Movable {
public:
    // Once bound to its object: the direction to fly, asked again every physics step.
    void Move(const engine::Vector3& direction) override;
    // Once bound: no direction, and no blocker to report.
    void Stop();

    void OnPhysicsTick() override;
};

}  // namespace game
