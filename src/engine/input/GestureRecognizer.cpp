/*
 * Holds the state and the finger ids that touch gestures share. Derived recognizers track fingers
 * and change state from their touch callbacks; reaching either final state raises its event and
 * then resets for the next gesture. The registry drops a finger's id after the end or cancel
 * callback returns, so the callback still sees it as tracked.
 */
#include "engine/input/GestureRecognizer.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/TypeName.h"
#include "engine/input/GestureRegistry.h"

namespace engine {

const char* ToString(GestureState state) {
    switch (state) {
        case GestureState::Possible:
            return "Possible";
        case GestureState::Began:
            return "Began";
        case GestureState::FailedOrEnded:
            return "FailedOrEnded";
        case GestureState::Recognized:
            return "Recognized";
    }
    return "Possible";
}

GestureRecognizer::~GestureRecognizer() {
    if (registry) registry->Remove(*this);
}

bool GestureRecognizer::IsTracking(int fingerId) const {
    return std::find(trackedTouches.begin(), trackedTouches.end(), fingerId) != trackedTouches.end();
}

void GestureRecognizer::TouchesCancelled(const std::vector<Touch>&) {
    // A recognizer still in Possible has nothing to fail, so it raises no event.
    if (state == GestureState::Began) SetState(GestureState::FailedOrEnded);
}

void GestureRecognizer::Reset() {
    state = GestureState::Possible;
    trackedTouches.clear();
}

std::string GestureRecognizer::ToString() const {
    std::string type = Demangle(typeid(*this).name());
    // typeid gives the derived class here, so a type engine::Foo prints as Foo.
    if (auto cut = type.rfind("::"); cut != std::string::npos) type = type.substr(cut + 2);
    return "[" + type + "] state: " + engine::ToString(state) +
           ", tracked touches: " + std::to_string(trackedTouches.size());
}

// Handlers run before Reset, so they still see the final state and the tracked touches. Possible
// and Began are only stored.
void GestureRecognizer::SetState(GestureState value) {
    state = value;
    if (value == GestureState::Recognized) {
        FireRecognizedEvent();
        Reset();
    } else if (value == GestureState::FailedOrEnded) {
        Failed.Invoke(*this);
        Reset();
    }
}

void GestureRecognizer::TrackTouch(const Touch& touch) {
    if (!IsTracking(touch.FingerId)) trackedTouches.push_back(touch.FingerId);
}

void GestureRecognizer::FireRecognizedEvent() {
    Recognized.Invoke(*this);
}

void GestureRecognizer::Untrack(int fingerId) {
    // An absent id is harmless, as when the callback has already reset the recognizer.
    trackedTouches.erase(std::remove(trackedTouches.begin(), trackedTouches.end(), fingerId),
                         trackedTouches.end());
}

}  // namespace engine
