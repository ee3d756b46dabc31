#pragma once
// Where a back end puts raw input: one call per platform event, in the order they happened, at any
// time of the frame. Nothing is read from here until the next input pump, which turns the queue into
// that frame's snapshot, controller edges and gesture calls. Positions are drawable pixels, y up.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/ControllerPlayer.h"
#include "engine/input/Input.h"

namespace engine {

struct InputEvent {
    enum class Kind {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        CancelAllTouches,
        MouseMoved,
        MouseButtonDown,
        MouseButtonUp,
        MouseWheel,
        KeyDown,
        KeyUp,
        ActionDown,
        ActionUp,
        JoystickConnected,
        JoystickDisconnected,
        TextTyped,
        TextKey,
    };
    Kind What = Kind::MouseMoved;
    long long Finger = 0;  // the back end's own finger id
    Vector2 Position;      // touch and mouse position, or the wheel's delta
    int Code = 0;          // key, mouse button, action or joystick id
    int Joystick = -1;     // source of an action: a joystick id, or -1 for the keyboard
    std::string Name;      // joystick name
    std::string Text;      // text typed
    ControllerType Type = ControllerType::Joystick;
};

class InputFeed {
public:
    void TouchBegan(long long finger, Vector2 position);
    void TouchMoved(long long finger, Vector2 position);
    void TouchEnded(long long finger, Vector2 position);
    void TouchCancelled(long long finger);
    // The window lost focus (or the platform took the touches): every touch ends as cancelled, and so
    // does a mouse drag that stands in for a touch. Key and button releases are the back end's to send.
    void CancelAllTouches();

    void MouseMoved(Vector2 position);
    void MouseButtonDown(MouseButton button, Vector2 position);
    void MouseButtonUp(MouseButton button, Vector2 position);
    void MouseWheel(Vector2 delta);

    // Repeats of a held key are ignored.
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);

    // Controller actions by number; joystick -1 is the keyboard. Which keys and buttons press which
    // action is the back end's mapping.
    void ActionDown(int action, int joystick = -1);
    void ActionUp(int action, int joystick = -1);
    void JoystickConnected(std::string name, int id, ControllerType type = ControllerType::Joystick);
    // Raises the about-to-disconnect event, releases the joystick's actions, then the disconnect event.
    void JoystickDisconnected(int id);

    // Text input (see InputSystem::WantTextInput): text typed or pasted, at most MaxTextBytes of it
    // at a time, and an editing key pressed or repeated. Ignored while text input is off.
    static constexpr size_t MaxTextBytes = 4096;
    void TextTyped(std::string text);
    void TextKey(KeyCode key);

    // What the device offers; these take effect at once rather than at the next pump.
    void SetTouchSupported(bool value) { touchSupported = value; }
    void SetMousePresent(bool value) { mousePresent = value; }
    bool TouchSupported() const { return touchSupported; }
    bool MousePresent() const { return mousePresent; }

    void Push(InputEvent event) { events.push_back(std::move(event)); }
    size_t PendingCount() const { return events.size(); }
    // The queue so far, emptied; the input pump's call.
    std::vector<InputEvent> Take();

private:
    std::vector<InputEvent> events;
    bool touchSupported = false;
    bool mousePresent = false;
};

}  // namespace engine
