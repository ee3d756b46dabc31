#pragma once
// A timed event of a Timeline. The timeline calls the hooks below:
//   OnInitialize once, before the first play;
//   OnTrigger(t) when the playhead enters [Start, Start + Length], then OnUpdate(t) on every step while
//     it is inside (t = seconds since Start); the step that leaves it calls OnUpdate(Length), OnFinish;
//   OnPause / OnResume while triggered and not finished; OnStop when the timeline stops or rewinds after
//     the event was triggered.
// Jumps (SetTime, GoToFrame, GoToLastFrame) call no hook.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class Object;
class Timeline;

class TimelineEvent {
public:
    // ownerPath names the owner object from the timeline's object (see ResolvePath); "" is that object.
    TimelineEvent(float start, float length, std::string ownerPath = {});
    virtual ~TimelineEvent() = default;
    TimelineEvent(const TimelineEvent&) = delete;
    TimelineEvent& operator=(const TimelineEvent&) = delete;

    float Start() const { return start; }
    float Length() const { return length; }
    float End() const { return start + length; }
    // The owner object of the event's track; null when its path names nothing.
    Object* Owner() const { return owner.Get(); }
    // Overrides the path.
    void SetOwner(Object* object);
    Timeline* GetTimeline() const { return timeline; }
    int FrameRate() const;
    bool Triggered() const { return triggered; }
    bool Finished() const { return finished; }

protected:
    friend class Timeline;
    virtual void OnInitialize() {}
    virtual void OnTrigger(float timeSinceTrigger) {}
    virtual void OnUpdate(float timeSinceTrigger) {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnStop() {}
    virtual void OnFinish() {}

private:
    float start;
    float length;
    std::string ownerPath;
    bool ownerSet = false;
    Ref<Object> owner;
    Timeline* timeline = nullptr;
    bool triggered = false;
    bool finished = false;
};

// Calls an operation by name on the owner's components when triggered (and another one, if named, when
// finished). A missing receiver logs one warning per event.
class TimelineCallEvent : public TimelineEvent {
public:
    TimelineCallEvent(float start, std::string ownerPath, std::string operation, OperationArg arg = {},
                      float length = 0, std::string finishOperation = {});

protected:
    void OnTrigger(float timeSinceTrigger) override;
    void OnFinish() override;

private:
    void Call(const std::string& name);
    std::string operation, finishOperation;
    OperationArg arg;
    bool warned = false;
};

// Plays a named audio clip on the owner when triggered, by sending "PlayAudio" (clip name in
// stringValue, volume in floatValue) to the owner's components: the audio source exposes that
// operation. With StopOnStop, a stopped timeline also sends "StopAudio".
class TimelineAudioEvent : public TimelineEvent {
public:
    TimelineAudioEvent(float start, std::string ownerPath, std::string clip, float volume = 1,
                       float length = 0);
    bool StopOnStop = false;

protected:
    void OnTrigger(float timeSinceTrigger) override;
    void OnStop() override;

private:
    std::string clip;
    float volume;
};

}  // namespace engine
