#pragma once
// World unit directions (y up) as the movers and the character compare them: two directions are the
// same when their difference is shorter than 0.00001.

#include "engine/core/Math.h"

namespace game::Direction {

inline bool Same(const engine::Vector3& a, const engine::Vector3& b) {
    return (a - b).SqrMagnitude() < 1e-10f;
}

inline bool IsZero(const engine::Vector3& v) {
    return v.SqrMagnitude() < 1e-10f;
}

inline bool IsSide(const engine::Vector3& v) {
    return Same(v, engine::Vector3::Left()) || Same(v, engine::Vector3::Right());
}

}  // namespace game::Direction
