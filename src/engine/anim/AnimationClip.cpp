/*
 * Builds clips, turns play time into clip time and writes curve values to an object tree. The
 * Builder fills one clip, and Done sorts its events and settles its length before handing it out
 * as const. SampleOn resolves the property paths on each call, while ClipBinding resolves them
 * once and then matches bindings to curves by index.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {

float AnimationClip::LocalTime(double playTime) const {
    if (length <= 0) return 0;
    // Wrapped in double and narrowed last, so long play times keep their precision. With length 2,
    // a play time of 5 gives 5 - 2 * 2 = 1.
    if (loop) return static_cast<float>(playTime - std::floor(playTime / length) * length);
    return static_cast<float>(std::clamp(playTime, 0.0, static_cast<double>(length)));
}

void AnimationClip::SendEvent(const AnimationEvent& event, Object& target) const {
    if (target.SendMessage(event.Operation, event.Arg) > 0) return;
    // The set belongs to the shared clip, so a second target without a receiver adds no further
    // warning.
    if (warnedOperations.insert(event.Operation).second) {
        Log::Warning("Animation event '" + event.Operation + "' of clip '" + name + "' has no receiver on '" +
                         target.Name() + "'",
                     &target);
    }
}

void AnimationClip::SampleOn(Object& root, float time) const {
    float t = LocalTime(time);
    for (const auto& c : curves)
        PropertyBinding(root, c.Target).Set(c.Curve.Evaluate(t));
}

AnimationClip::Builder& AnimationClip::Builder::Length(float seconds) {
    clip->length = std::max(0.0f, seconds);
    lengthSet = true;
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Loop(bool value) {
    clip->loop = value;
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Curve(std::string path, std::string property,
                                                      AnimationCurve curve) {
    clip->curves.push_back({{std::move(path), std::move(property)}, std::move(curve)});
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Event(float time, std::string operation, OperationArg arg) {
    clip->events.push_back({time, std::move(operation), std::move(arg)});
    return *this;
}

ClipRef AnimationClip::Builder::Done() {
    auto& events = clip->events;
    // Stable, so events at the same time fire in the order they were added.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.Time < b.Time; });
    // A flag rather than a test for 0, because Length(0) is a valid explicit choice.
    if (!lengthSet) {
        float end = 0;
        for (const auto& c : clip->curves)
            end = std::max(end, c.Curve.EndTime());
        for (const auto& e : events)
            end = std::max(end, e.Time);
        clip->length = end;
    }
    // Gives the clip away and leaves the builder's pointer null, so the builder can't be used
    // after this.
    return std::move(clip);
}

ClipBinding::ClipBinding(ClipRef c, Object& root) : clip(std::move(c)) {
    if (!clip) return;
    bindings.reserve(clip->Curves().size());
    for (const auto& curve : clip->Curves())
        bindings.emplace_back(root, curve.Target);
}

void ClipBinding::Rebind(Object& root) {
    for (auto& b : bindings)
        b.Rebind(root);
}

void ClipBinding::Sample(float clipTime) {
    if (!clip) return;
    const auto& curves = clip->Curves();
    for (size_t i = 0; i < bindings.size(); ++i)
        bindings[i].Set(curves[i].Curve.Evaluate(clipTime));
}

}  // namespace engine
