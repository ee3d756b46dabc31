#pragma once
// Turns SDL events into the engine's input feed and into the application events the back end
// passes on (back request, focus, pause, quit, fullscreen). The mapping:
//   mouse                  mouse events in drawable pixels, y up (the input system makes a left drag a touch)
//   SDL_FINGER*            touches in drawable pixels, y up
//   keys                   raw keys by meaning; arrows also press actions 0..3 (left, right, up, down),
//                          Return action 5 (submit); Escape also asks to go back
//   F11, Alt+Enter         toggle fullscreen (not passed on as keys)
//   game controllers       hot plug as joystick connects; d-pad actions 0..3, A action 5, B back
//   focus lost / gained    every touch cancelled and held keys and actions released, then focus
//   minimize / restore     application pause
//   SDL_QUIT               a quit request
//   text mode              while a text field asks for text: SDL's text events as text typed,
//                          Ctrl+V and Shift+Insert as the clipboard's text typed, Backspace, Delete,
//                          the arrows, Home and End (repeats too) as editing keys; keys that type
//                          (letters, digits, Space, punctuation) are not passed on as keys then,
//                          and the arrows press no actions (Return still submits)
// Mouse events SDL makes up from touches are dropped, so a finger is never counted twice.

#include <SDL.h>

#include <bitset>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"

namespace engine {

// What an event asks of the back end besides input.
struct SdlEventEffect {
    bool BackRequest = false;
    std::optional<bool> Focus;
    std::optional<bool> Pause;
    bool Quit = false;
    bool ToggleFullscreen = false;
    bool Resized = false;
};

class SdlInputMapper {
public:
    static constexpr int ActionLeft = 0;
    static constexpr int ActionRight = 1;
    static constexpr int ActionUp = 2;
    static constexpr int ActionDown = 3;
    static constexpr int ActionSubmit = 5;

    // An opened controller: its instance id (the joystick id of the feed) and its name.
    struct OpenedController {
        int InstanceId = -1;
        std::string Name;
    };
    // Opens the controller at a device index; none when it cannot be opened. Closing takes the
    // instance id. Tests replace both; by default they are SDL's.
    using ControllerOpener = std::function<std::optional<OpenedController>(int deviceIndex)>;
    using ControllerCloser = std::function<void(int instanceId)>;
    // The clipboard's text; by default SDL's.
    using ClipboardReader = std::function<std::string()>;

    SdlInputMapper();
    ~SdlInputMapper();
    SdlInputMapper(const SdlInputMapper&) = delete;
    SdlInputMapper& operator=(const SdlInputMapper&) = delete;

    void SetControllerFunctions(ControllerOpener open, ControllerCloser close);
    void SetClipboardReader(ClipboardReader reader) { readClipboard = std::move(reader); }
    // Text mode on or off (the back end follows the input system's wish at each pump).
    void SetTextMode(bool on) { textMode = on; }
    bool TextMode() const { return textMode; }

    // Window size in SDL's coordinates and the drawable size in pixels, for mouse and touch positions.
    void SetViewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    SdlEventEffect Map(const SDL_Event& event, InputFeed& feed);

    // The engine key for an SDL key, by meaning; None for keys the engine does not name.
    static KeyCode KeyFor(SDL_Keycode key);
    // The action an SDL key presses, or -1.
    static int ActionForKey(SDL_Keycode key);
    // Keys that type a character, which text mode takes as text only.
    static bool TypesText(SDL_Keycode key);
    // The action a controller button presses, or -1 (B asks to go back instead).
    static int ActionForButton(int button);

    // Closes every controller still open (the back end calls it before SDL shuts down).
    void CloseControllers();

private:
    Vector2 MousePixels(int x, int y) const;
    Vector2 TouchPixels(float x, float y) const;
    void ReleaseHeld(InputFeed& feed);
    void MapKey(const SDL_KeyboardEvent& key, bool down, InputFeed& feed, SdlEventEffect& effect);
    void MapWindow(const SDL_WindowEvent& window, InputFeed& feed, SdlEventEffect& effect);
    long long FingerKey(SDL_TouchID touch, SDL_FingerID finger) const;

    struct Controller {
        int id;
        std::bitset<8> heldActions;
    };
    Controller* FindController(int id);

    // Text mode's part of a key press: true when the press is text mode's alone.
    bool MapTextKey(const SDL_KeyboardEvent& key, InputFeed& feed);

    ControllerOpener openController;
    ControllerCloser closeController;
    ClipboardReader readClipboard;
    bool textMode = false;
    std::vector<Controller> controllers;  // the open ones
    float scaleX = 1, scaleY = 1;
    float drawableWidth = 0, drawableHeight = 0;
    // What is held, so that focus loss can release it: SDL may never send those releases.
    std::bitset<KeyCodeCount> heldKeys;
    std::bitset<8> heldKeyActions;
    std::bitset<MouseButtonCount> heldMouse;
    Vector2 lastMouse;
    bool minimized = false;
};

}  // namespace engine
