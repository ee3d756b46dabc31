#pragma once
// The engine's input: at the input pump (frame step 3) it turns what the back end fed since the
// last pump into this frame's snapshot, the controller players' edges and connect events, and one
// round of gesture dispatch.
//
// Mouse and gestures: while no real touch has been seen in this session, a left-button mouse drag
// is passed to the gesture recognizers as touch 0 (MouseAsTouch, on by default). The snapshot itself
// stays raw: it lists real touches only and reports the mouse as the mouse, so the GUI can apply the
// same rule to its own dispatch without the drag being counted twice.

#include "engine/input/ControllerInput.h"
#include "engine/input/GestureRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/loop/EngineSystem.h"

#include <unordered_map>
#include <vector>

namespace engine {

class Engine;

class InputSystem : public EngineSystem {
public:
    explicit InputSystem(Engine& engine);

    // Adds the input system to an engine unless it already has one.
    static InputSystem& Install(Engine& engine);
    // The running engine's input system, installed on first use.
    static InputSystem& Get();

    InputFeed& Feed() { return feed; }
    const Input& Current() const { return snapshot; }
    GestureRegistry& Gestures() { return gestures; }
    ControllerInput& Controllers() { return controllers; }

    bool MouseAsTouch() const { return mouseAsTouch; }
    void SetMouseAsTouch(bool value) { mouseAsTouch = value; }
    // Whether a real touch arrived in this session (from then on the mouse is not a touch).
    bool RealTouchSeen() const { return realTouchSeen; }
    // The touches the recognizers were given this frame: the real ones, or the mouse standing in.
    const std::vector<Touch>& GestureTouches() const { return gestureTouches; }

    // Text input stays on while something asks for it once a frame: asked in one frame, it is on in
    // the next (the back end then sends typed text as text, not as keys, and a text field reads
    // Input::TextEntries); a frame without the call turns it off the frame after.
    void WantTextInput() { textWanted = true; }
    // Asked for since the last pump: what the back end offers at its next one.
    bool TextInputWanted() const { return textWanted; }

    void OnInput() override;

private:
    struct Active {
        long long finger;
        bool beganThisFrame;
        bool moved;  // went further than a tap may since it began
        Vector2 start;
    };
    // Applies one event; false when it must wait for the next frame (a touch that began this frame
    // shows as began for a frame before it can end).
    bool Apply(const InputEvent& event);
    Touch* FindTouch(long long finger);
    int FreeFingerId() const;
    void EndTouch(Touch& touch, TouchPhase phase, Vector2 position);
    void BuildGestureTouches();

    Engine* engine;
    InputFeed feed;
    Input snapshot;
    GestureRegistry gestures;
    ControllerInput controllers;
    std::vector<InputEvent> deferred;
    std::unordered_map<long long, int> fingerIds;  // back end finger -> FingerId while down
    std::unordered_map<int, Active> active;        // by FingerId
    std::vector<Touch> gestureTouches;

    // Tap counting.
    double lastTapTime = -1;
    Vector2 lastTapPosition;
    int lastTapCount = 0;

    // The mouse as touch 0.
    bool textWanted = false;
    bool mouseAsTouch = true;
    bool realTouchSeen = false;
    bool mouseTouchDown = false;
    bool mouseTouchEndPending = false;
    bool mouseTouchCancel = false;
    Vector2 mouseTouchPosition;
    Vector2 mousePressPosition;
    Vector2 mouseReleasePosition;
    std::vector<long long> waitingFingers;  // fingers with an event put off to the next frame
};

}  // namespace engine
