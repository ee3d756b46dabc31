#pragma once
// A named clip: float curves over properties of an object tree and events at times that call an
// operation by name on the animated object. Clips are shared, immutable data built in code:
//
//   ClipRef swing = AnimationClip::Builder("jumpHit RIGHT")
//       .Rotation("Model", {{0, {0, 0, 0}}, {0.2f, {0, 0, -30}}, {0.4f, {0, 0, 0}}})
//       .Event(0.2f, "OnHitFrame")
//       .Done();

#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/KeyedProperties.h"
#include "engine/anim/PropertyBinding.h"
#include "engine/scene/Component.h"

namespace engine {

class Object;

struct AnimationEvent {
    float Time = 0;
    std::string Operation;
    OperationArg Arg;
};

struct ClipCurve {
    PropertyTarget Target;
    AnimationCurve Curve;
};

class AnimationClip;
using ClipRef = std::shared_ptr<const AnimationClip>;

class AnimationClip {
public:
    class Builder;

    explicit AnimationClip(std::string name_) : name(std::move(name_)) {}

    const std::string& Name() const { return name; }
    float Length() const { return length; }
    bool Loop() const { return loop; }
    const std::vector<ClipCurve>& Curves() const { return curves; }
    const std::vector<AnimationEvent>& Events() const { return events; }

    // Clip time for a play time: wrapped for looping clips, clamped to [0, Length] otherwise.
    float LocalTime(double playTime) const;

    // Calls f(event) for each event whose play time lies in (from, to], or [from, to] with includeFrom.
    // Play time runs on past Length; when looping, the events repeat every cycle. f returns false to
    // stop early (the animated object changed state inside the call).
    template <typename F>
    void ForEachEvent(double from, double to, bool includeFrom, bool looping, F&& f) const;

    // Calls the event's operation on every component of target. When none has it, warns once per
    // clip and operation name.
    void SendEvent(const AnimationEvent& event, Object& target) const;

    // Applies the clip at time to root, resolving paths on the spot (for scrubbing, not per-frame play).
    void SampleOn(Object& root, float time) const;

private:
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<AnimationEvent> events;  // sorted by time
    mutable std::unordered_set<std::string> warnedOperations;
};

class AnimationClip::Builder : public KeyedProperties<AnimationClip::Builder> {
public:
    explicit Builder(std::string name) : clip(std::make_shared<AnimationClip>(std::move(name))) {}

    // Without it, the length is the last key or event time.
    Builder& Length(float seconds);
    Builder& Loop(bool value = true);
    Builder& Curve(std::string path, std::string property, AnimationCurve curve);
    Builder& Event(float time, std::string operation, OperationArg arg = {});
    ClipRef Done();

private:
    std::shared_ptr<AnimationClip> clip;
    bool lengthSet = false;
};

// A clip bound to one animated root: the property paths resolved once.
class ClipBinding {
public:
    ClipBinding() = default;
    ClipBinding(ClipRef clip, Object& root);

    const ClipRef& Clip() const { return clip; }
    void Rebind(Object& root);
    // Writes every curve at clip time.
    void Sample(float clipTime);

private:
    ClipRef clip;
    std::vector<PropertyBinding> bindings;
};

template <typename F>
void AnimationClip::ForEachEvent(double from, double to, bool includeFrom, bool looping, F&& f) const {
    if (events.empty() || to < from) return;
    auto inRange = [&](double t) { return (includeFrom ? t >= from : t > from) && t <= to; };
    if (!looping || length <= 0) {
        for (const auto& e : events) {
            if (inRange(e.Time) && !f(e)) return;
        }
        return;
    }
    // A long frame fires at most a few cycles' worth; a stall should not replay hundreds of loops.
    constexpr double maxCycles = 4;
    double first = std::floor(from / length), last = std::floor(to / length);
    if (last - first > maxCycles) first = last - maxCycles;
    for (double k = first; k <= last; ++k) {
        for (const auto& e : events) {
            if (inRange(k * length + e.Time) && !f(e)) return;
        }
    }
}

}  // namespace engine
