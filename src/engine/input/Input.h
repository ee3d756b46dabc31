#pragma once
// The input of one frame: touches, mouse and keys, built once at the input pump and unchanged until
// the next one. Edges ("went down this frame") therefore read the same however often they are asked.

#include <bitset>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

// One piece of text input: text typed (UTF-8; a paste comes as one piece), or else an editing key
// (Backspace, Delete, the arrows, Home, End), its repeats included.
struct TextEntry {
    std::string Text;
    KeyCode Key = KeyCode::None;
};
inline constexpr int MouseButtonCount = 3;

class Input {
public:
    // This frame's snapshot of the running engine; an empty one when nothing feeds input.
    static const Input& Current();

    int TouchCount() const { return static_cast<int>(touches.size()); }
    // A touch of this frame in the back end's order; out of range gives a cancelled touch with id -1.
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return touches; }

    Vector2 MousePosition() const { return mousePosition; }
    Vector2 MouseDelta() const { return mouseDelta; }
    Vector2 MouseScrollDelta() const { return mouseScroll; }
    bool GetMouseButton(MouseButton button) const { return Bit(mouseHeld, static_cast<int>(button)); }
    bool GetMouseButtonDown(MouseButton button) const { return Bit(mouseDown, static_cast<int>(button)); }
    bool GetMouseButtonUp(MouseButton button) const { return Bit(mouseUp, static_cast<int>(button)); }

    bool GetKey(KeyCode key) const { return Bit(keyHeld, static_cast<int>(key)); }
    bool GetKeyDown(KeyCode key) const { return Bit(keyDown, static_cast<int>(key)); }
    bool GetKeyUp(KeyCode key) const { return Bit(keyUp, static_cast<int>(key)); }

    bool TouchSupported() const { return touchSupported; }
    bool MousePresent() const { return mousePresent; }

    // Text input is on this frame (something asked for it the frame before; see InputSystem).
    bool TextInputActive() const { return textInput; }
    // What reached text input this frame, in order; empty while it is off.
    const std::vector<TextEntry>& TextEntries() const { return textEntries; }

private:
    friend class InputSystem;

    template <size_t N>
    static bool Bit(const std::bitset<N>& bits, int index) {
        return index >= 0 && static_cast<size_t>(index) < N && bits[static_cast<size_t>(index)];
    }

    std::vector<Touch> touches;
    Vector2 mousePosition;
    Vector2 mouseDelta;
    Vector2 mouseScroll;
    std::bitset<MouseButtonCount> mouseHeld, mouseDown, mouseUp;
    std::bitset<KeyCodeCount> keyHeld, keyDown, keyUp;
    bool touchSupported = false;
    bool mousePresent = false;
    bool textInput = false;
    std::vector<TextEntry> textEntries;
};

}  // namespace engine
