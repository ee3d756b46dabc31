/*
 * Holds an event's timing and owner, and two ready-made events that turn hooks into messages to
 * the owner's components. The timeline resolves the owner from ownerPath and drives the hooks.
 * Without an owner nothing is sent: the call event logs that, the audio event stays silent.
 */
#include "engine/anim/TimelineEvent.h"

#include <algorithm>

#include "engine/anim/Timeline.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace engine {

// Negative values become 0, so an event does not start before the timeline or end before its own
// start.
TimelineEvent::TimelineEvent(float start_, float length_, std::string ownerPath_)
    : start(std::max(0.0f, start_)), length(std::max(0.0f, length_)), ownerPath(std::move(ownerPath_)) {}

// Null counts as a choice too: ownerSet keeps the timeline from resolving the path over it.
void TimelineEvent::SetOwner(Object* object) {
    owner = object;
    ownerSet = true;
}

int TimelineEvent::FrameRate() const {
    // AddEvent sets the timeline, so the default rate stands in before that.
    return timeline ? timeline->FrameRate() : Timeline::DefaultFrameRate;
}

TimelineCallEvent::TimelineCallEvent(float start_, std::string ownerPath_, std::string op, OperationArg a,
                                     float length_, std::string finishOp)
    : TimelineEvent(start_, length_, std::move(ownerPath_)),
      operation(std::move(op)),
      finishOperation(std::move(finishOp)),
      arg(std::move(a)) {}

void TimelineCallEvent::Call(const std::string& name) {
    Object* o = Owner();
    if (o && o->SendMessage(name, arg) > 0) return;
    // Both operations share this flag, so after a missing trigger receiver a missing finish
    // receiver is not logged.
    if (!warned) {
        warned = true;
        Log::Warning("Timeline event '" + name + "' has no receiver on '" +
                         (o ? o->Name() : std::string("(none)")) + "'",
                     o);
    }
}

void TimelineCallEvent::OnTrigger(float) {
    Call(operation);
}

void TimelineCallEvent::OnFinish() {
    if (!finishOperation.empty()) Call(finishOperation);
}

TimelineAudioEvent::TimelineAudioEvent(float start_, std::string ownerPath_, std::string c, float v,
                                       float length_)
    : TimelineEvent(start_, length_, std::move(ownerPath_)), clip(std::move(c)), volume(v) {}

void TimelineAudioEvent::OnTrigger(float) {
    OperationArg a;
    a.stringValue = clip;
    a.floatValue = volume;
    if (Object* o = Owner()) o->SendMessage("PlayAudio", a);
}

void TimelineAudioEvent::OnStop() {
    if (!StopOnStop) return;
    OperationArg a;
    a.stringValue = clip;
    if (Object* o = Owner()) o->SendMessage("StopAudio", a);
}

}  // namespace engine
