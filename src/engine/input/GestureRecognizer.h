#pragma once
// Base of the touch-gesture recognizers. The gesture registry calls a recognizer once per frame
// with the touches that began, moved, ended or were cancelled in that frame; moves, ends and
// cancels only for the touches this recognizer tracks. A tracked touch stops being tracked when it
// ends or is cancelled, whatever the recognizer's state, so fingers that left the screen never
// count against a later gesture.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/Touch.h"

namespace engine {

class GestureRegistry;

enum class GestureState { Possible = 0, Began = 1, FailedOrEnded = 2, Recognized = 4 };
const char* ToString(GestureState state);

class GestureRecognizer {
public:
    GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;
    // Leaves its registry. Do not destroy a recognizer from inside its own event.
    virtual ~GestureRecognizer();

    GestureState State() const { return state; }
    const std::vector<int>& TrackedTouches() const { return trackedTouches; }
    bool IsTracking(int fingerId) const;
    bool IsRegistered() const { return registry != nullptr; }

    Event<GestureRecognizer&> Recognized;
    Event<GestureRecognizer&> Failed;

    // True claims the began touches: recognizers registered later do not see them.
    virtual bool TouchesBegan(const std::vector<Touch>& touches) { return false; }
    virtual void TouchesMoved(const std::vector<Touch>& touches) {}
    virtual void TouchesEnded(const std::vector<Touch>& touches) {}
    // A gesture in progress fails when one of its touches is cancelled.
    virtual void TouchesCancelled(const std::vector<Touch>& touches);
    // State Possible, no tracked touches.
    virtual void Reset();
    virtual std::string ToString() const;

protected:
    // Recognized fires the recognition event and then resets; FailedOrEnded raises Failed and resets.
    void SetState(GestureState value);
    void TrackTouch(const Touch& touch);
    int TrackedTouchCount() const { return static_cast<int>(trackedTouches.size()); }
    // Raises Recognized; recognizers with an event of their own raise it here too.
    virtual void FireRecognizedEvent();

private:
    friend class GestureRegistry;
    void Untrack(int fingerId);

    GestureRegistry* registry = nullptr;
    GestureState state = GestureState::Possible;
    std::vector<int> trackedTouches;  // finger ids
};

}  // namespace engine
