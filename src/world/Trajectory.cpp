/*
 * Moves an object along x with a speed profile computed from the elapsed game time instead of
 * being summed up frame by frame. Setup stores the starting state, and each Apply plans the phases
 * again from it and writes the position and velocity for the current moment. When Apply returns
 * true it has not touched the mover, and the plan stays active until the caller cancels it.
 */
#include "world/Trajectory.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"
#include "world/Movable.h"

namespace game {

void Trajectory::Setup(const Movable& moveable, const engine::Vector3& target) {
    active = true;
    startTime = engine::Time::GameTimeDouble();
    startPosition = moveable.Position();
    targetPosition = target;
    startVelocity = moveable.Velocity;
    delta = target.x - startPosition.x;
    decelerating = false;
    // Acceleration carries the sign of the direction, so the same formulas serve moves to the left
    // and right.
    acceleration = delta >= 0 ? moveable.Acceleration : -moveable.Acceleration;
}

void Trajectory::Cancel(const Movable&) {
    active = false;
}

Trajectory::DeltaVelocity Trajectory::AccelerateCoastDecelerate(float t0, float t1, float t2) const {
    const float u = startVelocity.x;
    const float a = acceleration;
    const float w = u + a * t0;
    // w is the speed after accelerating. From rest with a = 2 and times 3, 1, 3, w is 6 and the
    // distance 9 + 6 + 18 - 9 = 24, ending at speed 0.
    return {u * t0 + a * t0 * t0 / 2 + w * t1 + w * t2 - a * t2 * t2 / 2, w - a * t2};
}

bool Trajectory::Overshoot(float expectedDelta, float actualDelta) {
    if (expectedDelta < 0) return expectedDelta >= actualDelta;
    if (expectedDelta > 0) return expectedDelta <= actualDelta;
    return false;
}

Trajectory::Phases Trajectory::Plan(float moveSpeed) const {
    const float u = startVelocity.x;
    const float a = acceleration;
    // A mover that cannot accelerate has nothing to plan: it is snapped onto the target.
    if (a == 0 || moveSpeed <= 0) return {};
    const float vmax = delta >= 0 ? moveSpeed : -moveSpeed;
    const float tDec = vmax / a;
    const float tAcc = std::max((vmax - u) / a, 0.0f);
    const float d = AccelerateCoastDecelerate(tAcc, 0, tDec).delta;
    // From rest with a = 2 and top speed 4, the move without coasting covers 8. A delta of 4 is
    // too short, so bisection settles near 1.41 s each way; a delta of 20 coasts (20 - 8) / 4 = 3
    // s.
    if (Overshoot(delta, d)) {
        float lo = 0, hi = tAcc, mid = 0, tD = 0;
        for (int i = 0; i < 10; ++i) {
            mid = (lo + hi) / 2;
            tD = std::fabs((u + a * mid) / a);
            if (Overshoot(delta, AccelerateCoastDecelerate(mid, 0, tD).delta)) {
                hi = mid;
            } else {
                lo = mid;
            }
        }
        return {mid, 0, tD};
    }
    return {tAcc, std::fabs(delta - d) / moveSpeed, tDec};
}

bool Trajectory::Apply(Movable& moveable) {
    if (!active) return true;
    // Subtracted as doubles before narrowing, so a long game time does not cost precision.
    const float t = static_cast<float>(engine::Time::GameTimeDouble() - startTime);
    const Phases plan = Plan(moveable.MoveSpeed);
    if (t >= plan.Total()) return true;

    // With phases 2, 3, 2 and t = 6, the split is 2, 3 and 1.
    const float acc = std::min(t, plan.Accelerate);
    const float coast = t > plan.Accelerate ? std::min(t - acc, plan.Coast) : 0.0f;
    const float dec = t > plan.Accelerate + plan.Coast ? t - acc - coast : 0.0f;
    decelerating = dec > 0;

    const float u = startVelocity.x;
    const float a = acceleration;
    const float w = u + a * acc;
    const float v = w - a * dec;
    moveable.Velocity = {v, 0, 0};
    engine::Vector3 p = moveable.Position();
    p.x = startPosition.x + u * acc + a * acc * acc / 2 + w * coast + w * dec - a * dec * dec / 2;
    moveable.SetPosition(p);
    return false;
}

}  // namespace game
