/*
 * Keeps a list of named clips and plays one of them by sampling it onto the owner at each Advance.
 * Play and Stop only change the shared playback state; Advance moves the time, samples the pose,
 * then fires the events passed on the way. Since an event may call back into this component, the
 * serial number tells Advance whether its playback is still the current one.
 */
#include "engine/anim/LegacyAnimation.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {

void LegacyAnimation::AddClip(ClipRef clip, std::string name) {
    if (!clip) return;
    if (name.empty()) name = clip->Name();
    int i = Find(name);
    if (i >= 0) {
        // Stopping bumps the serial, so an event walk over the replaced clip ends. The entry keeps
        // its slot, so current still points at the right name, and its empty binding is rebuilt by
        // Bound.
        if (i == current) Stop();
        clips[i] = {std::move(name), std::move(clip), {}};
    } else {
        clips.push_back({std::move(name), std::move(clip), {}});
    }
}

int LegacyAnimation::Find(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool LegacyAnimation::HasClip(std::string_view name) const {
    return Find(name) >= 0;
}

ClipRef LegacyAnimation::GetClip(std::string_view name) const {
    int i = Find(name);
    return i >= 0 ? clips[i].clip : nullptr;
}

ClipBinding& LegacyAnimation::Bound(int index) {
    Entry& e = clips[index];
    if (!e.binding.Clip()) e.binding = ClipBinding(e.clip, Owner());
    return e.binding;
}

bool LegacyAnimation::Play(std::string_view name) {
    int i = Find(name);
    if (i < 0) {
        Log::Warning("Animation on '" + Owner().Name() + "' has no clip '" + std::string(name) + "'",
                     &Owner());
        return false;
    }
    current = i;
    time = 0;
    playing = true;
    ++serial;
    // Sampling below shows the first pose at once but fires nothing; this flag makes the next
    // Advance include events at time 0.
    fresh = true;
    Bound(i).Sample(0);
    return true;
}

bool LegacyAnimation::Play() {
    return !clips.empty() && Play(clips.front().name);
}

void LegacyAnimation::Stop() {
    playing = false;
    ++serial;
}

bool LegacyAnimation::IsPlaying(std::string_view name) const {
    return playing && current >= 0 && clips[current].name == name;
}

const std::string& LegacyAnimation::CurrentClip() const {
    static const std::string none;
    return current >= 0 ? clips[current].name : none;
}

void LegacyAnimation::Sample(std::string_view name, float at) {
    int i = Find(name);
    if (i < 0) {
        Log::Warning("Animation on '" + Owner().Name() + "' has no clip '" + std::string(name) + "'",
                     &Owner());
        return;
    }
    Bound(i).Sample(clips[i].clip->LocalTime(at));
}

void LegacyAnimation::OnStarted() {
    // A clip already started by an earlier Play call is not restarted.
    if (PlayAutomatically && !playing) Play();
}

void LegacyAnimation::Advance(float deltaTime) {
    if (!playing || current < 0) return;
    // Local copies keep what this step began with, as an event below may replace the clip or start
    // another.
    int index = current;
    unsigned playSerial = serial;
    ClipRef clip = clips[index].clip;
    double length = clip->Length();
    double from = time;
    time = std::max(0.0, time + static_cast<double>(deltaTime) * Speed);

    AnimationWrapMode mode = WrapMode;
    if (mode == AnimationWrapMode::Default)
        mode = clip->Loop() ? AnimationWrapMode::Loop : AnimationWrapMode::Once;
    bool loops = mode == AnimationWrapMode::Loop;
    float at = 0;
    switch (mode) {
        case AnimationWrapMode::Loop:
            // The time itself is not wrapped, only the sampled position: with length 2 and time 5,
            // floor(2.5) is 2, giving 5 - 4 = 1.
            at = length > 0 ? static_cast<float>(time - std::floor(time / length) * length) : 0;
            break;
        case AnimationWrapMode::PingPong:
            at = length > 0 ? Mathf::PingPong(static_cast<float>(time), static_cast<float>(length)) : 0;
            break;
        default:
            at = static_cast<float>(std::min(time, length));
            break;
    }
    Bound(index).Sample(at);

    bool includeFrom = fresh;
    // Cleared before the events run, because a callback that calls Play sets it again for the new
    // playback.
    fresh = false;
    if (mode != AnimationWrapMode::PingPong) {
        bool stillHere = true;
        clip->ForEachEvent(from, time, includeFrom, loops, [&](const AnimationEvent& e) {
            clip->SendEvent(e, Owner());
            stillHere = IsActiveAndEnabled() && serial == playSerial;
            return stillHere;
        });
        // Going on could clear the playing flag of a clip that an event has just started.
        if (!stillHere) return;
    }
    if (mode == AnimationWrapMode::Once && time >= length) playing = false;
}

}  // namespace engine
