#pragma once
// A float over time made of keyframes joined by cubic Hermite segments. Used by clips, timelines,
// particle modules and by game code that wants a tuned shape (sinking depth, fades).

#include <initializer_list>
#include <vector>

namespace engine {

// A tangent is the slope (value per second) at the key. An infinite tangent on either side of a segment
// holds the left key's value until the next key (stepped keys, used for on/off properties).
struct Keyframe {
    float Time = 0;
    float Value = 0;
    float InTangent = 0;
    float OutTangent = 0;
};

// What the curve does before its first key and after its last one.
enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // One value over [t0, t1].
    static AnimationCurve Constant(float t0, float t1, float value);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: starts and ends smoothly.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // Each value holds until the next key's time.
    static AnimationCurve Steps(std::initializer_list<Keyframe> keys);

    // Keeps the keys sorted by time; a key at the time of an existing one replaces it. Returns its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }
    const std::vector<Keyframe>& Keys() const { return keys; }
    bool Empty() const { return keys.empty(); }
    float StartTime() const { return keys.empty() ? 0 : keys.front().Time; }
    float EndTime() const { return keys.empty() ? 0 : keys.back().Time; }

    // 0 for an empty curve; the key's value for a single key.
    float Evaluate(float time) const;

    WrapMode PreWrap = WrapMode::Clamp;
    WrapMode PostWrap = WrapMode::Clamp;

private:
    float Wrap(float time) const;
    std::vector<Keyframe> keys;
};

}  // namespace engine
