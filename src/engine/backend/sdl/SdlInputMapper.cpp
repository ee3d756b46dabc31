/*
 * Translates one SDL event at a time: Map sends input straight into the InputFeed and returns what
 * concerns the application as an SdlEventEffect. Key and window events pass through MapKey and
 * MapWindow; the others are handled in Map itself. The held sets for keys, actions and mouse
 * buttons tie these together: a press sets a bit, a release is passed on only if its bit is set,
 * and ReleaseHeld empties them on focus loss. SetViewport has to run before positions are useful,
 * since the drawable size starts at zero.
 */
#include "engine/backend/sdl/SdlInputMapper.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Device indices shift as controllers come and go, so the result carries the instance id, which
// stays with the device while it is connected. The SDL pointer is not kept; CloseWithSdl finds it
// again from that id.
std::optional<SdlInputMapper::OpenedController> OpenWithSdl(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("A controller could not be opened: ") + SDL_GetError());
        return std::nullopt;
    }
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
    const char* name = SDL_GameControllerName(controller);
    return SdlInputMapper::OpenedController{static_cast<int>(SDL_JoystickInstanceID(joystick)),
                                            name ? name : "Controller"};
}

// Gives back one reference per call and does nothing for an id SDL no longer has open.
void CloseWithSdl(int instanceId) {
    if (SDL_GameController* c = SDL_GameControllerFromInstanceID(static_cast<SDL_JoystickID>(instanceId)))
        SDL_GameControllerClose(c);
}

// Other buttons, such as the side buttons, give nullopt, and Map then drops the event.
std::optional<MouseButton> ButtonFor(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

size_t Bit(int index) {
    return static_cast<size_t>(index);
}

// SDL allocates the text, so it is copied before SDL_free releases it; a null result reads as
// empty text.
std::string ClipboardWithSdl() {
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string copy = text;
    SDL_free(text);
    return copy;
}

}  // namespace

SdlInputMapper::SdlInputMapper()
    : openController(OpenWithSdl), closeController(CloseWithSdl), readClipboard(ClipboardWithSdl) {}

SdlInputMapper::~SdlInputMapper() {
    CloseControllers();
}

// Controllers already open are later closed with the new closer, so set both before any controller
// is added. An empty opener makes Map ignore new controllers.
void SdlInputMapper::SetControllerFunctions(ControllerOpener open, ControllerCloser close) {
    openController = std::move(open);
    closeController = std::move(close);
}

// Clearing the list makes a second call harmless: the destructor calls this again after the back
// end has done so and finds nothing left to close.
void SdlInputMapper::CloseControllers() {
    for (const Controller& c : controllers) {
        if (closeController) closeController(c.id);
    }
    controllers.clear();
}

void SdlInputMapper::SetViewport(int windowWidth, int windowHeight, int drawableW, int drawableH) {
    drawableWidth = static_cast<float>(drawableW);
    drawableHeight = static_cast<float>(drawableH);
    // On a high-DPI display a window 540 wide with a drawable 1080 wide gives a scale of 2. A
    // window size of zero gives 1 instead of a division by zero.
    scaleX = windowWidth > 0 ? drawableWidth / static_cast<float>(windowWidth) : 1.0f;
    scaleY = windowHeight > 0 ? drawableHeight / static_cast<float>(windowHeight) : 1.0f;
}

// SDL counts y down from the top, the engine up from the bottom. With a drawable height of 1920
// and a scale of 2, a mouse y of 100 becomes 1920 - 200 = 1720.
Vector2 SdlInputMapper::MousePixels(int x, int y) const {
    return {static_cast<float>(x) * scaleX, drawableHeight - static_cast<float>(y) * scaleY};
}

// SDL gives finger positions as fractions of the window, so they are multiplied by the drawable
// size without scaleX or scaleY. A y of 0.25 at height 1920 becomes 0.75 * 1920 = 1440.
Vector2 SdlInputMapper::TouchPixels(float x, float y) const {
    return {x * drawableWidth, (1.0f - y) * drawableHeight};
}

long long SdlInputMapper::FingerKey(SDL_TouchID touch, SDL_FingerID finger) const {
    // Finger ids are only unique per touch device; mixing in the device keeps two screens apart.
    const auto mixed =
        static_cast<unsigned long long>(finger) ^ (static_cast<unsigned long long>(touch) << 24);
    // Clearing the top bit keeps the key from ever being negative.
    return static_cast<long long>(mixed & 0x7fffffffffffffffULL);
}

// The pointer goes into the controllers vector, so it must not be used after an entry is added or
// erased.
SdlInputMapper::Controller* SdlInputMapper::FindController(int id) {
    auto it = std::find_if(controllers.begin(), controllers.end(),
                           [id](const Controller& c) { return c.id == id; });
    return it == controllers.end() ? nullptr : &*it;
}

// The three ranges are mapped by offset, so KeyCode has to list A to Z, Alpha0 to Alpha9 and F1 to
// F12 in unbroken order: SDLK_c is SDLK_a + 2 and becomes KeyCode::A + 2. Return and keypad Enter
// share one KeyCode and therefore one held bit.
KeyCode SdlInputMapper::KeyFor(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        default:
            return KeyCode::None;
    }
}

// Keypad Enter submits just as Return does, matching KeyFor. Callers must check for -1 before
// using the result as a bit index.
int SdlInputMapper::ActionForKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return ActionLeft;
        case SDLK_RIGHT:
            return ActionRight;
        case SDLK_UP:
            return ActionUp;
        case SDLK_DOWN:
            return ActionDown;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return ActionSubmit;
        default:
            return -1;
    }
}

int SdlInputMapper::ActionForButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return ActionLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return ActionRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return ActionUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return ActionDown;
        case SDL_CONTROLLER_BUTTON_A:
            return ActionSubmit;
        default:
            return -1;
    }
}

// Keep this in step with the character keys in KeyFor: a typing key missing here would reach the
// feed both as text and as a raw key in text mode.
bool SdlInputMapper::TypesText(SDL_Keycode key) {
    return (key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9) || key == SDLK_SPACE ||
           key == SDLK_MINUS || key == SDLK_EQUALS || key == SDLK_COMMA || key == SDLK_PERIOD ||
           key == SDLK_SLASH;
}

// Runs for presses only, repeats included. A true result makes MapKey stop, so no held bit is set
// and the later release is dropped without further checks.
bool SdlInputMapper::MapTextKey(const SDL_KeyboardEvent& e, InputFeed& feed) {
    const SDL_Keycode sym = e.keysym.sym;
    const bool ctrl = (e.keysym.mod & KMOD_CTRL) != 0;
    const bool shift = (e.keysym.mod & KMOD_SHIFT) != 0;
    if ((ctrl && sym == SDLK_v) || (shift && sym == SDLK_INSERT)) {
        // The paste chord is swallowed even when no clipboard reader is set.
        if (readClipboard) feed.TextTyped(readClipboard());
        return true;
    }
    switch (sym) {
        case SDLK_BACKSPACE:
        case SDLK_DELETE:
        case SDLK_LEFT:
        case SDLK_RIGHT:
        case SDLK_HOME:
        case SDLK_END:
            // Backspace, Delete, Home and End return false and so go on to MapKey's raw key
            // handling as well.
            feed.TextKey(KeyFor(sym));
            // The arrows move the caret, not the focus; the others are keys as well.
            return sym == SDLK_LEFT || sym == SDLK_RIGHT;
        default:
            // With Ctrl down, every key that gets here is swallowed, even one that types nothing,
            // so Ctrl+Return does not submit in text mode.
            return TypesText(sym) || ctrl;
    }
}

// Sends a release for whatever is still marked as held, then empties the sets. Because the bits
// are gone, a real release that SDL delivers later is not passed on a second time.
void SdlInputMapper::ReleaseHeld(InputFeed& feed) {
    for (int k = 0; k < KeyCodeCount; ++k) {
        if (heldKeys[Bit(k)]) feed.KeyUp(static_cast<KeyCode>(k));
    }
    heldKeys.reset();
    for (int a = 0; a < static_cast<int>(heldKeyActions.size()); ++a) {
        // Keyboard actions carry -1 where controller actions carry an instance id, so the same
        // action can be held on both independently.
        if (heldKeyActions[Bit(a)]) feed.ActionUp(a, -1);
    }
    heldKeyActions.reset();
    for (Controller& c : controllers) {
        for (int a = 0; a < static_cast<int>(c.heldActions.size()); ++a) {
            if (c.heldActions[Bit(a)]) feed.ActionUp(a, c.id);
        }
        c.heldActions.reset();
    }
    for (int b = 0; b < MouseButtonCount; ++b) {
        // A focus event has no position, so the last mouse position seen is used.
        if (heldMouse[Bit(b)]) feed.MouseButtonUp(static_cast<MouseButton>(b), lastMouse);
    }
    heldMouse.reset();
}

void SdlInputMapper::MapKey(const SDL_KeyboardEvent& e, bool down, InputFeed& feed, SdlEventEffect& effect) {
    const SDL_Keycode sym = e.keysym.sym;
    if (down) {
        // Text mode comes before the repeat check: holding Backspace sends an editing key for each
        // repeat, while the raw key below goes down only once.
        if (textMode && MapTextKey(e, feed)) return;
        if (e.repeat) return;
        const bool alt = (e.keysym.mod & KMOD_ALT) != 0;
        // Repeats have already been dropped, so holding F11 toggles once. Returning here keeps
        // Alt+Enter from also submitting.
        if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt)) {
            effect.ToggleFullscreen = true;
            return;
        }
        if (sym == SDLK_ESCAPE) effect.BackRequest = true;
        // The held bit also covers two SDL keys with one KeyCode: if keypad Enter is pressed while
        // Return is down, no second KeyDown is sent, and whichever is released first ends the
        // hold.
        if (KeyCode key = KeyFor(sym); key != KeyCode::None && !heldKeys[Bit(static_cast<int>(key))]) {
            heldKeys.set(Bit(static_cast<int>(key)));
            feed.KeyDown(key);
        }
        // Raw key and action are tracked separately, since one press can yield both: the left
        // arrow gives KeyCode::LeftArrow and action 0.
        if (int action = ActionForKey(sym); action >= 0 && !heldKeyActions[Bit(action)]) {
            heldKeyActions.set(Bit(action));
            feed.ActionDown(action, -1);
        }
        return;
    }
    // Releases of what was never pressed here (F11, Alt+Enter, keys held across a focus loss) are dropped.
    if (KeyCode key = KeyFor(sym); key != KeyCode::None && heldKeys[Bit(static_cast<int>(key))]) {
        heldKeys.reset(Bit(static_cast<int>(key)));
        feed.KeyUp(key);
    }
    // The text mode setting is not consulted for releases, so an arrow pressed before text mode
    // began still releases its key and action.
    if (int action = ActionForKey(sym); action >= 0 && heldKeyActions[Bit(action)]) {
        heldKeyActions.reset(Bit(action));
        feed.ActionUp(action, -1);
    }
}

// Focus and minimizing are independent: losing focus releases input but does not ask for a pause,
// and minimizing alone does not touch held input.
void SdlInputMapper::MapWindow(const SDL_WindowEvent& e, InputFeed& feed, SdlEventEffect& effect) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            feed.CancelAllTouches();
            ReleaseHeld(feed);
            effect.Focus = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            effect.Focus = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // The flag lets a repeated minimize event pass without asking for a second pause.
            if (!minimized) effect.Pause = true;
            minimized = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // Also sent after un-maximizing; only the end of a minimize resumes.
            if (minimized) effect.Pause = false;
            minimized = false;
            break;
        // SDL can send both events for one resize; they set the same flag, so the caller may see
        // Resized twice for a single change.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            effect.Resized = true;
            break;
        default:
            break;
    }
}

// The effect starts empty for each event. Focus and Pause are optionals so that "no change"
// differs from false: an unset Pause leaves things as they are, while false resumes.
SdlEventEffect SdlInputMapper::Map(const SDL_Event& event, InputFeed& feed) {
    SdlEventEffect effect;
    switch (event.type) {
        case SDL_QUIT:
            effect.Quit = true;
            break;
        case SDL_WINDOWEVENT:
            MapWindow(event.window, feed, effect);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            MapKey(event.key, event.type == SDL_KEYDOWN, feed, effect);
            break;
        case SDL_TEXTINPUT:
            if (textMode) feed.TextTyped(event.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            // Remembered as well as sent, so that ReleaseHeld has a position for buttons it lets
            // go.
            lastMouse = MousePixels(event.motion.x, event.motion.y);
            feed.MouseMoved(lastMouse);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            auto button = ButtonFor(event.button.button);
            if (!button) break;
            lastMouse = MousePixels(event.button.x, event.button.y);
            const size_t bit = Bit(static_cast<int>(*button));
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                heldMouse.set(bit);
                feed.MouseButtonDown(*button, lastMouse);
            } else if (heldMouse[bit]) {
                // A release whose press was already ended by a focus loss finds its bit clear and
                // is dropped.
                heldMouse.reset(bit);
                feed.MouseButtonUp(*button, lastMouse);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With flipped ("natural") scrolling SDL reports the opposite sign; -1 turns it back,
            // so a flipped preciseY of 0.5 is fed as -0.5. The precise values keep fractions of a
            // wheel step.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            feed.MouseWheel({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            // The reverse of the SDL_TOUCH_MOUSEID checks: touches SDL makes up from the mouse are
            // dropped, as the mouse events are fed already.
            if (f.touchId == SDL_MOUSE_TOUCHID) break;
            // Began, moved and ended all derive the same key from device and finger, which is how
            // the feed can match them.
            const long long finger = FingerKey(f.touchId, f.fingerId);
            const Vector2 at = TouchPixels(f.x, f.y);
            if (event.type == SDL_FINGERDOWN)
                feed.TouchBegan(finger, at);
            else if (event.type == SDL_FINGERMOTION)
                feed.TouchMoved(finger, at);
            else
                feed.TouchEnded(finger, at);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            if (!openController) break;
            // For this event alone, which is a device index; the removal and button events below
            // carry the instance id.
            auto opened = openController(event.cdevice.which);
            if (!opened) break;
            // SDL may report a controller present at start-up twice; the second open only adds a
            // reference, which is given back.
            if (FindController(opened->InstanceId)) {
                if (closeController) closeController(opened->InstanceId);
                break;
            }
            controllers.push_back({opened->InstanceId, {}});
            feed.JoystickConnected(opened->Name, opened->InstanceId, ControllerType::Joystick);
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const int id = event.cdevice.which;
            // Ids that were never opened here, or are already removed, are ignored, so each
            // connect is matched by at most one disconnect.
            if (!FindController(id)) break;
            // The feed releases the joystick's held actions itself.
            feed.JoystickDisconnected(id);
            controllers.erase(std::remove_if(controllers.begin(), controllers.end(),
                                             [id](const Controller& c) { return c.id == id; }),
                              controllers.end());
            if (closeController) closeController(id);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Buttons of a controller that is not in the list, for instance because it failed to
            // open, are ignored.
            Controller* c = FindController(event.cbutton.which);
            if (!c) break;
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            // Handled before the lookup because ActionForButton returns -1 for B. Only the press
            // asks to go back, and no held bit is needed.
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
                if (down) effect.BackRequest = true;
                break;
            }
            const int action = ActionForButton(event.cbutton.button);
            if (action < 0) break;
            // Each controller has its own held bits, so two of them can hold the same action and
            // release it separately. A release after a focus loss is dropped here.
            if (down && !c->heldActions[Bit(action)]) {
                c->heldActions.set(Bit(action));
                feed.ActionDown(action, c->id);
            } else if (!down && c->heldActions[Bit(action)]) {
                c->heldActions.reset(Bit(action));
                feed.ActionUp(action, c->id);
            }
            break;
        }
        default:
            break;
    }
    return effect;
}

}  // namespace engine
