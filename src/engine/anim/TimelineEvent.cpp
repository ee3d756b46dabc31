#include "engine/anim/TimelineEvent.h"

#include <algorithm>

#include "engine/anim/Timeline.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace engine {

TimelineEvent::TimelineEvent(float start, float length, std::string ownerPath)
    : start(std::max(0.0f, start)), length(std::max(0.0f, length)), ownerPath(std::move(ownerPath)) {}

void TimelineEvent::SetOwner(Object* object) {
    owner = object;
    ownerSet = true;
}

int TimelineEvent::FrameRate() const {
    return timeline ? timeline->FrameRate() : Timeline::DefaultFrameRate;
}

TimelineCallEvent::TimelineCallEvent(float start, std::string ownerPath, std::string op, OperationArg a,
                                     float length, std::string finishOp)
    : TimelineEvent(start, length, std::move(ownerPath)),
      operation(std::move(op)),
      finishOperation(std::move(finishOp)),
      arg(std::move(a)) {}

void TimelineCallEvent::Call(const std::string& name) {
    Object* o = Owner();
    if (o && o->SendMessage(name, arg) > 0) return;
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

TimelineAudioEvent::TimelineAudioEvent(float start, std::string ownerPath, std::string c, float v,
                                       float length)
    : TimelineEvent(start, length, std::move(ownerPath)), clip(std::move(c)), volume(v) {}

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
