/*
 * Packs each raw platform call into an InputEvent and appends it to one queue. Nothing is
 * interpreted here: ranges, repeats and unknown fingers are dealt with when the input system
 * applies the events. Because all kinds share the queue, their relative order survives until Take
 * hands them over.
 */
#include "engine/input/InputFeed.h"

namespace engine {

namespace {
// Fields a caller leaves alone keep their defaults, such as Joystick at -1.
InputEvent Make(InputEvent::Kind what) {
    InputEvent e;
    e.What = what;
    return e;
}
}  // namespace

void InputFeed::TouchBegan(long long finger, Vector2 position) {
    InputEvent e = Make(InputEvent::Kind::TouchBegan);
    e.Finger = finger;
    e.Position = position;
    Push(std::move(e));
}

void InputFeed::TouchMoved(long long finger, Vector2 position) {
    InputEvent e = Make(InputEvent::Kind::TouchMoved);
    e.Finger = finger;
    e.Position = position;
    Push(std::move(e));
}

void InputFeed::TouchEnded(long long finger, Vector2 position) {
    InputEvent e = Make(InputEvent::Kind::TouchEnded);
    e.Finger = finger;
    e.Position = position;
    Push(std::move(e));
}

// Carries no position; the input system cancels the touch where it last was.
void InputFeed::TouchCancelled(long long finger) {
    InputEvent e = Make(InputEvent::Kind::TouchCancelled);
    e.Finger = finger;
    Push(std::move(e));
}

// Names no finger. The touches are looked up when the event is applied, so one whose begin is
// queued ahead of it is cancelled too.
void InputFeed::CancelAllTouches() {
    Push(Make(InputEvent::Kind::CancelAllTouches));
}

void InputFeed::MouseMoved(Vector2 position) {
    InputEvent e = Make(InputEvent::Kind::MouseMoved);
    e.Position = position;
    Push(std::move(e));
}

void InputFeed::MouseButtonDown(MouseButton button, Vector2 position) {
    InputEvent e = Make(InputEvent::Kind::MouseButtonDown);
    e.Code = static_cast<int>(button);
    e.Position = position;
    Push(std::move(e));
}

void InputFeed::MouseButtonUp(MouseButton button, Vector2 position) {
    InputEvent e = Make(InputEvent::Kind::MouseButtonUp);
    e.Code = static_cast<int>(button);
    e.Position = position;
    Push(std::move(e));
}

void InputFeed::MouseWheel(Vector2 delta) {
    InputEvent e = Make(InputEvent::Kind::MouseWheel);
    // The wheel has no position of its own, so its delta travels in that field.
    e.Position = delta;
    Push(std::move(e));
}

void InputFeed::KeyDown(KeyCode key) {
    InputEvent e = Make(InputEvent::Kind::KeyDown);
    e.Code = static_cast<int>(key);
    Push(std::move(e));
}

void InputFeed::TextTyped(std::string text) {
    if (text.empty()) return;
    if (text.size() > MaxTextBytes) {
        // Cut at a character's start, so the text stays whole UTF-8.
        size_t end = MaxTextBytes;
        // UTF-8 continuation bytes have the top bits 10. If a three-byte character starts at byte
        // 4095, byte 4096 is a continuation, so end steps back to 4095 and the whole character is
        // dropped.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        text.resize(end);
    }
    InputEvent e = Make(InputEvent::Kind::TextTyped);
    e.Text = std::move(text);
    Push(std::move(e));
}

void InputFeed::TextKey(KeyCode key) {
    InputEvent e = Make(InputEvent::Kind::TextKey);
    e.Code = static_cast<int>(key);
    Push(std::move(e));
}

void InputFeed::KeyUp(KeyCode key) {
    InputEvent e = Make(InputEvent::Kind::KeyUp);
    e.Code = static_cast<int>(key);
    Push(std::move(e));
}

void InputFeed::ActionDown(int action, int joystick) {
    InputEvent e = Make(InputEvent::Kind::ActionDown);
    // Code holds the action here, while the joystick connect and disconnect events put the
    // joystick id in it.
    e.Code = action;
    e.Joystick = joystick;
    Push(std::move(e));
}

void InputFeed::ActionUp(int action, int joystick) {
    InputEvent e = Make(InputEvent::Kind::ActionUp);
    e.Code = action;
    e.Joystick = joystick;
    Push(std::move(e));
}

void InputFeed::JoystickConnected(std::string name, int id, ControllerType type) {
    InputEvent e = Make(InputEvent::Kind::JoystickConnected);
    e.Name = std::move(name);
    e.Code = id;
    e.Type = type;
    Push(std::move(e));
}

void InputFeed::JoystickDisconnected(int id) {
    InputEvent e = Make(InputEvent::Kind::JoystickDisconnected);
    e.Code = id;
    Push(std::move(e));
}

std::vector<InputEvent> InputFeed::Take() {
    std::vector<InputEvent> out;
    // The swap leaves the queue empty, so each event is handed over once and later pushes wait for
    // the next call.
    out.swap(events);
    return out;
}

}  // namespace engine
