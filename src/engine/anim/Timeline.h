#pragma once
// A sequence player: keyed property tracks over the timeline's object tree plus timed events
// (TimelineEvent.h), on unscaled time unless told otherwise, so screens animate while the game is
// paused at time scale 0. Built in code:
//
//   Timeline::Builder(*intro->AddComponent<Timeline>())
//       .Alpha("../Panel", AnimationCurve::Linear(0, 0, 0.25f, 1))
//       .Position("../Panel", {{0, {0, -40, 0}}, {0.25f, {0, 0, 0}}})
//       .Audio(0, "..", "Whoosh")
//       .Duration(0.25f);
//
// Paths are relative to the timeline's object ("../" reaches the parent). Tracks hold their first and
// last key values outside their keys. Stop rewinds to before the first frame: the values the tracks
// changed go back to what they were before the timeline first applied them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimatedComponent.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/KeyedProperties.h"
#include "engine/anim/PropertyBinding.h"
#include "engine/anim/TimelineEvent.h"
#include "engine/core/Event.h"

namespace engine {

class Timeline : public AnimatedComponent {
public:
    class Builder;
    static constexpr int DefaultFrameRate = 60;

    Timeline() { UseUnscaledTime = true; }

    // Resolves paths and calls every event's OnInitialize; runs once (Play does it when needed).
    void Initialize();
    // Resolves the paths again (after the object tree changed).
    void Rebind();

    // Resumes when paused; restarts from the beginning when it stands at its end; otherwise plays
    // from the current time.
    void Play();
    void Stop();
    void Pause();
    void Resume();
    // Jumps without firing any hook; playback (if any) goes on from there.
    void SetTime(float seconds);
    void GoToFrame(int frame);
    // Applies the final values and stops there, firing nothing (no hook, no OnFinished).
    void GoToLastFrame() { GoToEnd(); }

    bool IsPlaying() const { return playing; }
    bool IsPaused() const { return paused; }
    int Frame() const;
    // In frames.
    int Length() const;
    float Time() const { return static_cast<float>(time); }
    float DurationSeconds() const { return static_cast<float>(Length()) / frameRate; }
    int FrameRate() const { return frameRate; }

    bool Loop = false;
    float Speed = 1;
    // Raised when a play that does not loop reaches the end.
    Event<Timeline&> OnFinished;

    // Building (or use Builder).
    void SetFrameRate(int fps);
    void SetLength(int frames);
    void AddTrack(PropertyTarget target, AnimationCurve curve);
    TimelineEvent& AddEvent(std::unique_ptr<TimelineEvent> event);
    const std::vector<std::unique_ptr<TimelineEvent>>& Events() const { return events; }

    void Advance(float deltaTime) override;

private:
    struct Track {
        PropertyTarget target;
        AnimationCurve curve;
        PropertyBinding binding;
        std::optional<float> saved;  // the value before the timeline first wrote it
    };
    void GoToEnd();
    void Apply(double at);
    // Runs the hooks for the playhead at `at`; false when a hook stopped, restarted or jumped the timeline.
    bool UpdateEvents(double at, bool ending);
    void ResetEvents();
    bool Unchanged(unsigned serialBefore) const;

    std::vector<Track> tracks;
    std::vector<std::unique_ptr<TimelineEvent>> events;
    int frameRate = DefaultFrameRate;
    int lengthFrames = -1;  // -1: up to the last key or event end
    double time = 0;
    bool playing = false;
    bool paused = false;
    bool initialized = false;
    bool applied = false;  // tracks have written values since the last Stop
    unsigned serial = 0;   // bumped by Play, Stop and jumps
};

class Timeline::Builder : public KeyedProperties<Timeline::Builder> {
public:
    explicit Builder(Timeline& timeline_) : timeline(timeline_) {}

    // Set the frame rate before a length in seconds.
    Builder& FrameRate(int fps);
    Builder& Frames(int length);
    Builder& Duration(float seconds);  // rounded up to whole frames
    Builder& Loop(bool value = true);
    Builder& GameTime();  // scaled time instead of unscaled
    Builder& Curve(std::string path, std::string property, AnimationCurve curve);
    Builder& Event(std::unique_ptr<TimelineEvent> event);
    template <typename E, typename... Args>
    Builder& Event(Args&&... args) {
        return Event(std::make_unique<E>(std::forward<Args>(args)...));
    }
    Builder& Call(float start, std::string ownerPath, std::string operation, OperationArg arg = {});
    Builder& Audio(float start, std::string ownerPath, std::string clip, float volume = 1);
    Timeline& Done() { return timeline; }

private:
    Timeline& timeline;
};

}  // namespace engine
