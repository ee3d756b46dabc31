/*
 * Stores keyframes sorted by time and evaluates the segment between the two keys around a given
 * time. The factory functions differ only in the tangents they give their keys. AddKey keeps the
 * order that the binary search in Evaluate depends on, and Evaluate sends the time through Wrap
 * first to bring it into the key range.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> list) {
    for (const Keyframe& k : list)
        AddKey(k);
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve{{t0, value, 0, 0}, {t1, value, 0, 0}};
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With equal times the slope is 0 and the second key replaces the first, leaving a single key
    // with v1.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

AnimationCurve AnimationCurve::Steps(std::initializer_list<Keyframe> list) {
    AnimationCurve curve;
    for (Keyframe k : list) {
        k.InTangent = k.OutTangent = Mathf::Infinity;
        curve.AddKey(k);
    }
    return curve;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(keys.begin(), keys.end(), key.Time,
                               [](const Keyframe& k, float t) { return k.Time < t; });
    if (it != keys.end() && it->Time == key.Time) {
        *it = key;
    } else {
        it = keys.insert(it, key);
    }
    return static_cast<int>(it - keys.begin());
}

float AnimationCurve::Wrap(float time) const {
    float start = StartTime(), end = EndTime(), length = end - start;
    // Inside the key range the mode is Clamp, which leaves the time as it is; a wrap mode applies
    // only on its own side.
    WrapMode mode = time < start ? PreWrap : (time > end ? PostWrap : WrapMode::Clamp);
    if (length <= 0 || mode == WrapMode::Clamp) return Mathf::Clamp(time, start, end);
    if (mode == WrapMode::Loop) return start + Mathf::Repeat(time - start, length);
    return start + Mathf::PingPong(time - start, length);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (keys.size() == 1) return keys.front().Value;
    time = Wrap(time);
    // Finds the first key strictly later, so a time exactly on a key belongs to the segment that
    // starts there, and a stepped value changes right at its key.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.Time; });
    if (next == keys.begin()) return keys.front().Value;
    if (next == keys.end()) return keys.back().Value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // Has to come before the Hermite sum, where an infinite tangent times a zero weight would give
    // NaN.
    if (!std::isfinite(a.OutTangent) || !std::isfinite(b.InTangent)) return a.Value;
    float dt = b.Time - a.Time;
    float s = (time - a.Time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Weights of the two values and two tangents; dt turns slopes per second into slopes per
    // segment. With flat tangents from 0 to 10, s = 0.25 gives h01 = 0.15625 and a value of
    // 1.5625.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.Value + h10 * dt * a.OutTangent + h01 * b.Value + h11 * dt * b.InTangent;
}

}  // namespace engine
