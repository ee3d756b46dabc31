/*
 * Plays curves and timed events along one clock. Advance moves the time, writes the curves through
 * their bindings in Apply, then lets UpdateEvents fire the hooks that are due; Stop puts back the
 * values Apply saved before its first write. Hooks may stop, restart or jump the same timeline,
 * which is why those actions bump serial: a step in progress compares it after each hook and gives
 * up when it differs, so it does not overwrite the new state.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {

void Timeline::SetFrameRate(int fps) {
    frameRate = std::max(1, fps);
}

void Timeline::SetLength(int frames) {
    lengthFrames = std::max(0, frames);
}

void Timeline::AddTrack(PropertyTarget target, AnimationCurve curve) {
    // The binding takes a copy of target, so it has to be built before the move on the next line.
    PropertyBinding binding(Owner(), target);
    tracks.push_back({std::move(target), std::move(curve), std::move(binding), std::nullopt});
}

TimelineEvent& Timeline::AddEvent(std::unique_ptr<TimelineEvent> event) {
    event->timeline = this;
    if (!event->ownerSet) event->owner = ResolvePath(Owner(), event->ownerPath);
    events.push_back(std::move(event));
    return *events.back();
}

void Timeline::Rebind() {
    for (auto& t : tracks)
        t.binding.Rebind(Owner());
    for (auto& e : events) {
        if (!e->ownerSet) e->owner = ResolvePath(Owner(), e->ownerPath);
    }
}

void Timeline::Initialize() {
    if (initialized) return;
    // Set before the hooks run, so an OnInitialize that calls Play does not start this again.
    initialized = true;
    Rebind();
    for (auto& e : events)
        e->OnInitialize();
}

int Timeline::Length() const {
    if (lengthFrames >= 0) return lengthFrames;
    double end = 0;
    for (const auto& t : tracks)
        end = std::max(end, static_cast<double>(t.curve.EndTime()));
    for (const auto& e : events)
        end = std::max(end, static_cast<double>(e->End()));
    // The slack keeps float error from adding a frame: an end at 0.1f s gives about 6.00000009 at
    // 60 fps, which would round up to 7 without it.
    return static_cast<int>(std::ceil(end * frameRate - 1e-4));
}

int Timeline::Frame() const {
    int f = static_cast<int>(std::floor(time * frameRate + 1e-4));
    return std::clamp(f, 0, Length());
}

bool Timeline::Unchanged(unsigned serialBefore) const {
    return serial == serialBefore && IsAlive();
}

void Timeline::Apply(double at) {
    // All tracks are saved before the first is written, so two tracks on one property both keep
    // the original value.
    if (!applied) {
        applied = true;
        for (auto& t : tracks) {
            float v = 0;
            t.saved = t.binding.Get(v) ? std::optional<float>(v) : std::nullopt;
        }
    }
    float local = static_cast<float>(at);
    for (auto& t : tracks) {
        if (!t.curve.Empty()) t.binding.Set(t.curve.Evaluate(local));
    }
}

void Timeline::ResetEvents() {
    for (auto& e : events)
        e->triggered = e->finished = false;
}

bool Timeline::UpdateEvents(double at, bool ending) {
    unsigned s = serial;
    // Goes by index because a hook may add events and so reallocate the vector; e refers to the
    // heap object and survives that. An event that one step jumps over still gets its hooks: with
    // start 1, length 0.5 and at 2 it sees OnTrigger(1), OnUpdate(0.5) and OnFinish in one pass.
    for (size_t i = 0; i < events.size(); ++i) {
        TimelineEvent& e = *events[i];
        if (e.finished || at < e.start) continue;
        float since = static_cast<float>(at - e.start);
        if (!e.triggered) {
            e.triggered = true;
            e.OnTrigger(since);
            if (!Unchanged(s)) return false;
        }
        if (ending || at >= e.End()) {
            e.OnUpdate(std::min(since, e.length));
            if (!Unchanged(s)) return false;
            e.finished = true;
            e.OnFinish();
            if (!Unchanged(s)) return false;
        } else {
            e.OnUpdate(since);
            if (!Unchanged(s)) return false;
        }
    }
    return true;
}

void Timeline::Play() {
    if (paused) {
        Resume();
        return;
    }
    if (playing) return;
    Initialize();
    // A one-shot standing at its end rewinds first, so the saved values return and the events can
    // fire again.
    if (!Loop && applied && time >= DurationSeconds()) Stop();
    ++serial;
    playing = true;
    Apply(time);  // so the first rendered frame already shows the start values
}

void Timeline::Stop() {
    ++serial;
    playing = paused = false;
    // Gathered before ResetEvents clears the flags. OnStop runs last, so a hook finds the timeline
    // rewound and its values restored.
    std::vector<TimelineEvent*> stopped;
    for (auto& e : events) {
        if (e->triggered) stopped.push_back(e.get());
    }
    ResetEvents();
    for (auto it = tracks.rbegin(); it != tracks.rend(); ++it) {
        if (it->saved) it->binding.Set(*it->saved);
        it->saved.reset();
    }
    applied = false;
    time = 0;
    for (TimelineEvent* e : stopped)
        e->OnStop();
}

void Timeline::Pause() {
    if (!playing) return;
    playing = false;
    paused = true;
    for (auto& e : events) {
        if (e->triggered && !e->finished) e->OnPause();
    }
}

void Timeline::Resume() {
    if (!paused) return;
    paused = false;
    playing = true;
    for (auto& e : events) {
        if (e->triggered && !e->finished) e->OnResume();
    }
}

void Timeline::SetTime(float seconds) {
    Initialize();
    ++serial;
    time = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(DurationSeconds()));
    Apply(time);
    // Events behind the playhead count as done, those ahead wait again; none is told.
    for (auto& e : events) {
        // An event that contains the new time, both ends included, stays open: one not yet
        // triggered can still fire on the next step, even with length 0 and a start exactly here.
        if (time < e->start) {
            e->triggered = e->finished = false;
        } else {
            e->finished = time > e->End();
        }
    }
}

void Timeline::GoToFrame(int frame) {
    SetTime(static_cast<float>(std::clamp(frame, 0, Length())) / frameRate);
}

void Timeline::GoToEnd() {
    SetTime(DurationSeconds());
    playing = paused = false;
}

void Timeline::Advance(float deltaTime) {
    if (!playing) return;
    unsigned s = serial;
    double end = DurationSeconds();
    double t = std::max(0.0, time + static_cast<double>(deltaTime) * Speed);
    if (t >= end) {
        // A loop of zero length takes this branch too, since wrapping would divide by zero.
        if (!Loop || end <= 0) {
            time = end;
            Apply(end);
            if (!UpdateEvents(end, true)) return;
            // Cleared before the call, so a handler's Play restarts the timeline instead of
            // returning early.
            playing = false;
            OnFinished.Invoke(*this);
            return;
        }
        // Closes the cycle's open events, then wraps: with end 1 and t 2.3 playback goes on at
        // 0.3, and the whole cycle skipped in between fires no events.
        if (!UpdateEvents(end, true)) return;
        ResetEvents();
        t -= std::floor(t / end) * end;
    }
    if (!Unchanged(s)) return;
    time = t;
    Apply(t);
    UpdateEvents(t, false);
}

// Builder.

Timeline::Builder& Timeline::Builder::FrameRate(int fps) {
    timeline.SetFrameRate(fps);
    return *this;
}
Timeline::Builder& Timeline::Builder::Frames(int length) {
    timeline.SetLength(length);
    return *this;
}
Timeline::Builder& Timeline::Builder::Duration(float seconds) {
    // Uses the rate as it stands: 0.25 s at 60 fps becomes 15 frames, which would last 0.5 s if
    // the rate were later set to 30.
    timeline.SetLength(static_cast<int>(std::ceil(seconds * timeline.FrameRate() - 1e-4f)));
    return *this;
}
Timeline::Builder& Timeline::Builder::Loop(bool value) {
    timeline.Loop = value;
    return *this;
}
Timeline::Builder& Timeline::Builder::GameTime() {
    timeline.UseUnscaledTime = false;
    return *this;
}
Timeline::Builder& Timeline::Builder::Curve(std::string path, std::string property, AnimationCurve curve) {
    timeline.AddTrack({std::move(path), std::move(property)}, std::move(curve));
    return *this;
}
Timeline::Builder& Timeline::Builder::Event(std::unique_ptr<TimelineEvent> event) {
    timeline.AddEvent(std::move(event));
    return *this;
}
Timeline::Builder& Timeline::Builder::Call(float start, std::string ownerPath, std::string operation,
                                           OperationArg arg) {
    return Event<TimelineCallEvent>(start, std::move(ownerPath), std::move(operation), std::move(arg));
}
Timeline::Builder& Timeline::Builder::Audio(float start, std::string ownerPath, std::string clip,
                                            float volume) {
    return Event<TimelineAudioEvent>(start, std::move(ownerPath), std::move(clip), volume);
}

}  // namespace engine
