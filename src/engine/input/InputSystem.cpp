/*
 * Turns the queued raw events into one frame's snapshot, then dispatches gestures from the result.
 * OnInput first clears what lasted a single frame, then applies events put off last time ahead of
 * new ones, and builds the gesture touches last. A touch lives in three places: the snapshot list,
 * the map from back end finger to FingerId, and the active record used for tap checks. The two
 * maps drop it as soon as it ends, while the snapshot shows the ended touch until the next pump.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <memory>

#include "engine/loop/Engine.h"

namespace engine {

namespace {

// A second tap counts with the first when it lands this soon and this near.
constexpr double TapInterval = 0.5;
// Also the furthest a finger may stray from its start and still tap, about 63 pixels at 160 dots
// per inch.
constexpr float TapRadiusCm = 1.0f;

// These kinds name a finger, so they can be held back behind that finger's earlier events.
bool IsTouchEvent(InputEvent::Kind k) {
    return k == InputEvent::Kind::TouchBegan || k == InputEvent::Kind::TouchMoved ||
           k == InputEvent::Kind::TouchEnded || k == InputEvent::Kind::TouchCancelled;
}

}  // namespace

InputSystem::InputSystem(Engine& e) : engine(&e) {}

InputSystem& InputSystem::Install(Engine& e) {
    if (auto* s = e.GetSystem<InputSystem>()) return *s;
    return *e.AddSystem(std::make_unique<InputSystem>(e));
}

InputSystem& InputSystem::Get() {
    return Install(Engine::Current());
}

void InputSystem::OnInput() {
    // Last frame's ended touches leave; the others stand still until an event says otherwise.
    auto& touches = snapshot.touches;
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const Touch& t) {
                                     return t.Phase == TouchPhase::Ended || t.Phase == TouchPhase::Canceled;
                                 }),
                  touches.end());
    for (Touch& t : touches) {
        t.Phase = TouchPhase::Stationary;
        t.DeltaPosition = {};
    }
    // Lets an end or cancel that was put off last frame go through now.
    for (auto& [id, a] : active)
        a.beganThisFrame = false;
    // Only the edges are cleared; the held bits carry over until a release arrives.
    snapshot.mouseDown.reset();
    snapshot.mouseUp.reset();
    snapshot.keyDown.reset();
    snapshot.keyUp.reset();
    snapshot.mouseScroll = {};
    snapshot.textEntries.clear();
    // Latches last frame's request before any event is applied, then clears it so that it must be
    // made again.
    snapshot.textInput = textWanted;
    textWanted = false;
    snapshot.touchSupported = feed.TouchSupported();
    snapshot.mousePresent = feed.MousePresent();
    const Vector2 mouseStart = snapshot.mousePosition;
    controllers.BeginFrame();

    std::vector<InputEvent> events;
    // Put-off events go first, since they are older than anything in the feed.
    events.swap(deferred);
    for (InputEvent& e : feed.Take())
        events.push_back(std::move(e));
    waitingFingers.clear();
    for (InputEvent& e : events) {
        const bool touchEvent = IsTouchEvent(e.What);
        if (touchEvent &&
            std::find(waitingFingers.begin(), waitingFingers.end(), e.Finger) != waitingFingers.end()) {
            deferred.push_back(std::move(e));  // keeps this finger's events in order
            continue;
        }
        // From here on, this finger's later events wait too. Otherwise a new begin could overtake
        // the end before it and be read as a move.
        if (!Apply(e)) {
            if (touchEvent) waitingFingers.push_back(e.Finger);
            deferred.push_back(std::move(e));
        }
    }
    // The net movement over the frame, however many move events it held.
    snapshot.mouseDelta = snapshot.mousePosition - mouseStart;

    // Runs after the whole queue, so recognizers see the finished frame.
    BuildGestureTouches();
    gestures.Dispatch(gestureTouches);
}

Touch* InputSystem::FindTouch(long long finger) {
    auto f = fingerIds.find(finger);
    if (f == fingerIds.end()) return nullptr;
    for (Touch& t : snapshot.touches) {
        // A touch that has ended stays in the list for the frame but no longer counts as down.
        if (t.FingerId == f->second && t.Phase != TouchPhase::Ended && t.Phase != TouchPhase::Canceled)
            return &t;
    }
    return nullptr;
}

// Gives the lowest id not in the list: with 0 and 2 present, 1. Touches that ended this frame
// still hold theirs, so no id appears twice in one snapshot.
int InputSystem::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = std::any_of(snapshot.touches.begin(), snapshot.touches.end(),
                                [&](const Touch& t) { return t.FingerId == id; });
        if (!used) return id;
    }
}

void InputSystem::EndTouch(Touch& t, TouchPhase phase, Vector2 position) {
    // Adds to the moves already made this frame: from 100 to 104 by a move and then an end at 106
    // gives a delta of 6.
    t.DeltaPosition += position - t.Position;
    t.Position = position;
    t.Phase = phase;
    auto a = active.find(t.FingerId);
    // A tap must end normally, never have strayed past the radius and finish within it.
    bool tap =
        phase == TouchPhase::Ended && a != active.end() && !a->second.moved &&
        Vector2::Distance(position, a->second.start) <= TapRadiusCm * GestureRegistry::PixelsPerCentimetre();
    if (tap) {
        lastTapTime = engine->Clock().realTime;
        lastTapPosition = position;
        lastTapCount = t.TapCount;
    } else {
        // A drag or a cancel breaks the chain, so the next touch counts from 1; -1 marks that
        // there is no earlier tap.
        lastTapTime = -1;
        lastTapCount = 0;
    }
    if (a != active.end()) {
        // The finger is read from the active record, so this must come before that record is
        // erased.
        fingerIds.erase(a->second.finger);
        active.erase(a);
    }
}

// Changes the snapshot for one event. Events that make no sense, such as a move for an unknown
// finger or a code out of range, are dropped by returning true; false would make OnInput queue
// them again.
bool InputSystem::Apply(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.What) {
        case Kind::TouchBegan: {
            if (FindTouch(e.Finger)) {  // a begin for a finger that is down: read it as a move
                InputEvent move = e;
                move.What = Kind::TouchMoved;
                return Apply(move);
            }
            const double now = engine->Clock().realTime;
            // Timed from the end of the last tap to this begin: a tap ending at 10.0 s and a touch
            // at 10.3 s nearby gives TapCount 2.
            const bool repeat = lastTapTime >= 0 && now - lastTapTime <= TapInterval &&
                                Vector2::Distance(e.Position, lastTapPosition) <=
                                    TapRadiusCm * GestureRegistry::PixelsPerCentimetre();
            Touch t;
            t.FingerId = FreeFingerId();
            t.Phase = TouchPhase::Began;
            t.Position = e.Position;
            t.TapCount = repeat ? lastTapCount + 1 : 1;
            snapshot.touches.push_back(t);
            fingerIds[e.Finger] = t.FingerId;
            active[t.FingerId] = Active{e.Finger, true, false, e.Position};
            realTouchSeen = true;
            return true;
        }
        case Kind::TouchMoved: {
            Touch* t = FindTouch(e.Finger);
            if (!t || e.Position == t->Position) return true;
            t->DeltaPosition += e.Position - t->Position;
            t->Position = e.Position;
            // A touch that moves in its first frame stays Began, so the begin is not lost; its
            // position and delta still update.
            if (t->Phase != TouchPhase::Began) t->Phase = TouchPhase::Moved;
            Active& a = active[t->FingerId];
            if (Vector2::Distance(e.Position, a.start) >
                TapRadiusCm * GestureRegistry::PixelsPerCentimetre()) {
                // Stays set even if the finger returns to its start, so a long drag back and forth
                // is not a tap.
                a.moved = true;
            }
            return true;
        }
        case Kind::TouchEnded:
        case Kind::TouchCancelled: {
            Touch* t = FindTouch(e.Finger);
            if (!t) return true;
            // A press and release within one frame shows as Began now and Ended at the next pump.
            if (active[t->FingerId].beganThisFrame) return false;
            if (e.What == Kind::TouchEnded) {
                EndTouch(*t, TouchPhase::Ended, e.Position);
            } else {
                EndTouch(*t, TouchPhase::Canceled, t->Position);
            }
            return true;
        }
        case Kind::CancelAllTouches: {
            // Read by BuildGestureTouches, which cancels the mouse drag after all events are
            // applied.
            mouseTouchCancel = true;
            for (size_t i = 0; i < snapshot.touches.size(); ++i) {
                Touch& t = snapshot.touches[i];
                if (t.Phase == TouchPhase::Ended || t.Phase == TouchPhase::Canceled) continue;
                auto a = active.find(t.FingerId);
                if (a == active.end()) continue;
                // A touch that just began keeps its Began frame; its cancel is queued for the next
                // pump, and the finger's later events line up behind it.
                if (a->second.beganThisFrame) {
                    InputEvent cancel;
                    cancel.What = Kind::TouchCancelled;
                    cancel.Finger = a->second.finger;
                    waitingFingers.push_back(cancel.Finger);
                    deferred.push_back(std::move(cancel));
                } else {
                    EndTouch(t, TouchPhase::Canceled, t.Position);
                }
            }
            return true;
        }
        case Kind::MouseMoved:
            snapshot.mousePosition = e.Position;
            return true;
        case Kind::MouseButtonDown:
        case Kind::MouseButtonUp: {
            snapshot.mousePosition = e.Position;
            if (e.Code < 0 || e.Code >= MouseButtonCount) return true;
            const auto b = static_cast<size_t>(e.Code);
            const bool down = e.What == Kind::MouseButtonDown;
            // Only a change of the held bit makes an edge, so repeated downs and stray releases do
            // nothing. Keys follow the same rule below.
            if (down && !snapshot.mouseHeld[b]) {
                snapshot.mouseHeld[b] = true;
                snapshot.mouseDown[b] = true;
                if (e.Code == static_cast<int>(MouseButton::Left)) mousePressPosition = e.Position;
            } else if (!down && snapshot.mouseHeld[b]) {
                snapshot.mouseHeld[b] = false;
                snapshot.mouseUp[b] = true;
                if (e.Code == static_cast<int>(MouseButton::Left)) mouseReleasePosition = e.Position;
            }
            return true;
        }
        case Kind::MouseWheel:
            snapshot.mouseScroll += e.Position;
            return true;
        case Kind::KeyDown:
        case Kind::KeyUp: {
            if (e.Code <= 0 || e.Code >= KeyCodeCount) return true;
            const auto k = static_cast<size_t>(e.Code);
            if (e.What == Kind::KeyDown && !snapshot.keyHeld[k]) {
                snapshot.keyHeld[k] = true;
                snapshot.keyDown[k] = true;
            } else if (e.What == Kind::KeyUp && snapshot.keyHeld[k]) {
                snapshot.keyHeld[k] = false;
                snapshot.keyUp[k] = true;
            }
            return true;
        }
        case Kind::ActionDown:
        case Kind::ActionUp:
        case Kind::JoystickConnected:
        case Kind::JoystickDisconnected:
            controllers.Apply(e);
            return true;
        case Kind::TextTyped:
            if (snapshot.textInput) snapshot.textEntries.push_back({e.Text, KeyCode::None});
            return true;
        case Kind::TextKey:
            if (snapshot.textInput && e.Code > 0 && e.Code < KeyCodeCount)
                snapshot.textEntries.push_back({"", static_cast<KeyCode>(e.Code)});
            return true;
    }
    return true;
}

// Puts together the touches for the recognizers: the mouse drag standing in as touch 0, if there
// is one, then the real touches. A real touch may also have id 0 in the frame that cancels the
// drag; dispatch handles cancels before begins, so each recognizer lets go of the old 0 before it
// meets the new one.
void InputSystem::BuildGestureTouches() {
    gestureTouches.clear();
    const Vector2 pointer = snapshot.mousePosition;
    Touch mouse;
    mouse.FingerId = 0;
    mouse.TapCount = 1;
    if (mouseTouchDown && (realTouchSeen || !mouseAsTouch || mouseTouchCancel)) {
        // A real touch arrived, the option went off or the window lost focus: the drag is cancelled.
        mouse.Phase = TouchPhase::Canceled;
        mouse.Position = mouseTouchPosition;
        gestureTouches.push_back(mouse);
        mouseTouchDown = false;
        mouseTouchEndPending = false;
    } else if (mouseAsTouch && !realTouchSeen) {
        const bool held = snapshot.GetMouseButton(MouseButton::Left);
        if (mouseTouchDown) {
            // The pending flag ends a one-frame click even if the button is down again by now.
            if (mouseTouchEndPending || !held) {
                mouse.Phase = TouchPhase::Ended;
                mouse.Position = mouseReleasePosition;
                mouseTouchDown = false;
                mouseTouchEndPending = false;
            } else {
                mouse.Phase = pointer == mouseTouchPosition ? TouchPhase::Stationary : TouchPhase::Moved;
                mouse.Position = pointer;
            }
            // Measured from the position passed on last frame, so the end also carries the last
            // stretch of movement.
            mouse.DeltaPosition = mouse.Position - mouseTouchPosition;
            gestureTouches.push_back(mouse);
            // Needs a fresh press, so a button still held after a cancel does not start a new
            // drag.
            mouseTouchPosition = mouse.Position;
        } else if (!mouseTouchCancel && snapshot.GetMouseButtonDown(MouseButton::Left)) {
            // Pressed and released within one frame: it shows as began now and ends next frame.
            mouse.Phase = TouchPhase::Began;
            mouse.Position = mousePressPosition;
            gestureTouches.push_back(mouse);
            mouseTouchDown = true;
            mouseTouchEndPending = !held;
            mouseTouchPosition = mousePressPosition;
        }
    }
    // Cleared every frame, so one cancel affects only the frame in which it was applied.
    mouseTouchCancel = false;
    gestureTouches.insert(gestureTouches.end(), snapshot.touches.begin(), snapshot.touches.end());
}

}  // namespace engine
