/*
 * Feeds hand-built SDL events to the mapper and checks both of its outputs: the input events
 * queued in the feed, compared as lines of text, and the effect that Map returns for the host,
 * such as a back request or a pause. The mapper remembers held keys and buttons, open controllers
 * and text mode between calls, so the order of steps within a test matters. The effect kept for
 * checking is that of the last event mapped, so it must be checked before the next events are fed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/SdlInputMapper.h"

using namespace engine;

namespace {

// One line per feed call, so a whole mapping reads as a list.
std::string Describe(const InputEvent& e) {
    using K = InputEvent::Kind;
    // %g prints whole numbers without decimals, and keeps the sign of a negative zero, so the
    // expected lines have "-0" where a zero was negated.
    auto at = [&] {
        char buf[64];
        std::snprintf(buf, sizeof buf, " (%g, %g)", e.Position.x, e.Position.y);
        return std::string(buf);
    };
    // What Code means depends on the kind: a key, a mouse button, an action or a joystick id. A
    // kind with no case here comes out as "?" and so fails the comparison.
    switch (e.What) {
        case K::TouchBegan:
            return "TouchBegan" + at();
        case K::TouchMoved:
            return "TouchMoved" + at();
        case K::TouchEnded:
            return "TouchEnded" + at();
        case K::TouchCancelled:
            return "TouchCancelled";
        case K::CancelAllTouches:
            return "CancelAllTouches";
        case K::MouseMoved:
            return "MouseMoved" + at();
        case K::MouseButtonDown:
            return "MouseButtonDown " + std::to_string(e.Code) + at();
        case K::MouseButtonUp:
            return "MouseButtonUp " + std::to_string(e.Code) + at();
        case K::MouseWheel:
            return "MouseWheel" + at();
        case K::KeyDown:
            return std::string("KeyDown ") + ToString(static_cast<KeyCode>(e.Code));
        case K::KeyUp:
            return std::string("KeyUp ") + ToString(static_cast<KeyCode>(e.Code));
        case K::ActionDown:
            // The action number, then the joystick it came from; actions from the keyboard carry
            // -1.
            return "ActionDown " + std::to_string(e.Code) + " " + std::to_string(e.Joystick);
        case K::ActionUp:
            return "ActionUp " + std::to_string(e.Code) + " " + std::to_string(e.Joystick);
        case K::JoystickConnected:
            return "JoystickConnected " + std::to_string(e.Code) + " " + e.Name;
        case K::JoystickDisconnected:
            return "JoystickDisconnected " + std::to_string(e.Code);
        case K::TextTyped:
            return "TextTyped " + e.Text;
        case K::TextKey:
            return std::string("TextKey ") + ToString(static_cast<KeyCode>(e.Code));
    }
    return "?";
}

SDL_Event Key(bool down, SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event Button(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y downwards. The finger id is
// fixed, so a down, a motion and an up in a row belong to one touch.
SDL_Event Finger(Uint32 type, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = 3;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// For an added controller SDL puts the device index in this field, for a removed one the instance
// id. That is why the tests add 0 but remove 7.
SDL_Event Device(Uint32 type, int which) {
    SDL_Event e{};
    e.type = type;
    e.cdevice.which = which;
    return e;
}

SDL_Event Pad(bool down, int which, Uint8 button) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = which;
    e.cbutton.button = button;
    return e;
}

class SdlInputMapperTest : public ::testing::Test {
protected:
    SdlInputMapperTest() {
        // A high-DPI window: 540 x 960 in SDL's coordinates, twice as many drawable pixels.
        mapper.SetViewport(540, 960, 1080, 1920);
        // Stands in for opening real controllers: index 0 opens as instance 7, any other index
        // fails, and each id the mapper closes is recorded.
        mapper.SetControllerFunctions(
            [this](int index) -> std::optional<SdlInputMapper::OpenedController> {
                if (index != 0) return std::nullopt;
                return SdlInputMapper::OpenedController{7, "Pad"};
            },
            [this](int id) { closed.push_back(id); });
    }
    // Maps the events and gives what reached the feed.
    std::vector<std::string> Feed(std::initializer_list<SDL_Event> events) {
        // Each event overwrites the effect, so after several events just the last one's can be
        // checked.
        for (const SDL_Event& e : events)
            last = mapper.Map(e, feed);
        std::vector<std::string> out;
        // Taking the events also empties the feed, so the next call returns its own events alone.
        for (const auto& e : feed.Take())
            out.push_back(Describe(e));
        return out;
    }
    using Lines = std::vector<std::string>;

    std::vector<int> closed;  // before the mapper, which closes what is left when it goes
    SdlInputMapper mapper;
    InputFeed feed;
    SdlEventEffect last;
};

TEST_F(SdlInputMapperTest, KeysGiveRawKeysActionsAndRequests) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        Lines down;
        bool back;
        bool fullscreen;
    };
    // Both Enter keys give the same key and action, while Space and A give a key without an
    // action. The fullscreen shortcuts, F11 and Alt+Return, show up in the effect and send nothing
    // to the feed.
    const Case cases[] = {
        {SDLK_LEFT, 0, {"KeyDown LeftArrow", "ActionDown 0 -1"}, false, false},
        {SDLK_RIGHT, 0, {"KeyDown RightArrow", "ActionDown 1 -1"}, false, false},
        {SDLK_UP, 0, {"KeyDown UpArrow", "ActionDown 2 -1"}, false, false},
        {SDLK_DOWN, 0, {"KeyDown DownArrow", "ActionDown 3 -1"}, false, false},
        {SDLK_RETURN, 0, {"KeyDown Return", "ActionDown 5 -1"}, false, false},
        {SDLK_KP_ENTER, 0, {"KeyDown Return", "ActionDown 5 -1"}, false, false},
        {SDLK_SPACE, 0, {"KeyDown Space"}, false, false},
        {SDLK_a, KMOD_LSHIFT, {"KeyDown A"}, false, false},
        {SDLK_ESCAPE, 0, {"KeyDown Escape"}, true, false},
        {SDLK_F11, 0, {}, false, true},
        {SDLK_RETURN, KMOD_LALT, {}, false, true},
        {SDLK_F13, 0, {}, false, false},
    };
    for (const Case& c : cases) {
        // No case releases its key, so each gets a new mapper: a key still held from one case
        // cannot influence the next.
        SdlInputMapper fresh;
        last = fresh.Map(Key(true, c.sym, c.mod), feed);
        Lines got;
        for (const auto& e : feed.Take())
            got.push_back(Describe(e));
        EXPECT_EQ(got, c.down) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(last.BackRequest, c.back) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(last.ToggleFullscreen, c.fullscreen) << SDL_GetKeyName(c.sym);
    }
}

TEST_F(SdlInputMapperTest, InTextModeTypingIsTextAndTheEditingKeysRepeat) {
    mapper.SetClipboardReader([] { return std::string("PASTED"); });
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "k");
    EXPECT_EQ(Feed({Key(true, SDLK_k), typed, Key(false, SDLK_k)}), (Lines{"KeyDown K", "KeyUp K"}))
        << "out of text mode no text arrives";

    mapper.SetTextMode(true);
    EXPECT_EQ(
        Feed({Key(true, SDLK_k), typed, Key(false, SDLK_k), Key(true, SDLK_SPACE), Key(false, SDLK_SPACE)}),
        Lines{"TextTyped k"})
        << "keys that type are text alone, so Space submits nothing";
    // The first Backspace press gives both a text key and a raw key, the repeat gives the text key
    // alone, and the release ends the raw key. The arrows give text keys alone, so their releases
    // have nothing to end.
    EXPECT_EQ(Feed({Key(true, SDLK_BACKSPACE), Key(true, SDLK_BACKSPACE, 0, true), Key(false, SDLK_BACKSPACE),
                    Key(true, SDLK_LEFT), Key(true, SDLK_LEFT, 0, true), Key(false, SDLK_LEFT)}),
              (Lines{"TextKey Backspace", "KeyDown Backspace", "TextKey Backspace", "KeyUp Backspace",
                     "TextKey LeftArrow", "TextKey LeftArrow"}))
        << "the arrows move the caret, not the focus";
    // Both paste shortcuts read the clipboard and deliver its content as typed text, with no raw
    // key for V or Insert.
    EXPECT_EQ(Feed({Key(true, SDLK_v, KMOD_LCTRL), Key(true, SDLK_INSERT, KMOD_LSHIFT)}),
              (Lines{"TextTyped PASTED", "TextTyped PASTED"}));
    EXPECT_EQ(Feed({Key(true, SDLK_RETURN), Key(false, SDLK_RETURN), Key(true, SDLK_ESCAPE)}),
              (Lines{"KeyDown Return", "ActionDown 5 -1", "KeyUp Return", "ActionUp 5 -1", "KeyDown Escape"}))
        << "Return still submits, Escape still goes back";
    // Escape was the last event fed, so this is its effect.
    EXPECT_TRUE(last.BackRequest);
}

TEST_F(SdlInputMapperTest, ReleasesFollowPressesAndRepeatsAreDropped) {
    // Three events give four lines: the press and the release each give a key and an action, the
    // repeat gives nothing.
    EXPECT_EQ(Feed({Key(true, SDLK_RETURN), Key(true, SDLK_RETURN, 0, true), Key(false, SDLK_RETURN)}),
              (Lines{"KeyDown Return", "ActionDown 5 -1", "KeyUp Return", "ActionUp 5 -1"}));
    // The fullscreen keys never reached the game, so neither do their releases.
    EXPECT_EQ(Feed({Key(true, SDLK_F11), Key(false, SDLK_F11), Key(true, SDLK_RETURN, KMOD_RALT),
                    Key(false, SDLK_RETURN, KMOD_RALT)}),
              Lines{});
}

TEST_F(SdlInputMapperTest, MouseAndTouchLandInDrawablePixelsWithYUp) {
    // Positions double and y is turned over: (10, 20) becomes (20, 1920 - 40 = 1880), and (270,
    // 960), on the bottom edge, becomes (540, 0). SDL's left button becomes 0.
    EXPECT_EQ(Feed({Button(true, SDL_BUTTON_LEFT, 10, 20), Button(false, SDL_BUTTON_LEFT, 270, 960)}),
              (Lines{"MouseButtonDown 0 (20, 1880)", "MouseButtonUp 0 (540, 0)"}));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 0;
    motion.motion.y = 0;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    // A flipped wheel has both axes negated: 1.5 becomes -1.5, and the untouched x becomes -0.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_EQ(Feed({motion, wheel, Button(true, SDL_BUTTON_RIGHT, 1, 1)}),
              (Lines{"MouseMoved (0, 1920)", "MouseWheel (-0, -1.5)", "MouseButtonDown 1 (2, 1918)"}));

    // Fractions scale by the drawable size, with y turned over: (0.25, 0.75) gives 0.25 * 1080 =
    // 270 and (1 - 0.75) * 1920 = 480.
    const Lines touch = Feed({Finger(SDL_FINGERDOWN, 0.25f, 0.75f), Finger(SDL_FINGERMOTION, 0.5f, 0.5f),
                              Finger(SDL_FINGERUP, 1.0f, 0.0f)});
    EXPECT_EQ(touch, (Lines{"TouchBegan (270, 480)", "TouchMoved (540, 960)", "TouchEnded (1080, 1920)"}));

    // What SDL makes up from touches (and touches made up from the mouse) would count twice.
    SDL_Event synthetic = Button(true, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(Feed({synthetic, Finger(SDL_FINGERDOWN, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)}), Lines{});
}

TEST_F(SdlInputMapperTest, FocusLossCancelsTouchesAndReleasesWhatIsHeld) {
    // Sets up one held input of each sort: a key with its action, a mouse button and a controller
    // direction.
    Feed({Key(true, SDLK_LEFT), Button(true, SDL_BUTTON_LEFT, 10, 10), Device(SDL_CONTROLLERDEVICEADDED, 0),
          Pad(true, 7, SDL_CONTROLLER_BUTTON_DPAD_DOWN)});
    // The event itself carries no position, so the mouse button is released where it was pressed:
    // (10, 10) gives (20, 1920 - 20 = 1900). The controller's action is released under its own id,
    // 7.
    EXPECT_EQ(Feed({Window(SDL_WINDOWEVENT_FOCUS_LOST)}),
              (Lines{"CancelAllTouches", "KeyUp LeftArrow", "ActionUp 0 -1", "ActionUp 3 7",
                     "MouseButtonUp 0 (20, 1900)"}));
    EXPECT_EQ(last.Focus, false);
    // The releases SDL may still send afterwards are not passed on twice.
    EXPECT_EQ(Feed({Key(false, SDLK_LEFT), Button(false, SDL_BUTTON_LEFT, 10, 10),
                    Pad(false, 7, SDL_CONTROLLER_BUTTON_DPAD_DOWN)}),
              Lines{});
    Feed({Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(last.Focus, true);
}

TEST_F(SdlInputMapperTest, WindowEventsBecomePauseQuitAndResize) {
    struct Case {
        SDL_Event event;
        std::optional<bool> pause;
        bool quit;
        bool resized;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The cases share one mapper and run in order. A restore resumes only after a minimize, and a
    // second minimize reports no change. An empty pause means no change, true means pause and
    // false means resume.
    const Case cases[] = {
        {Window(SDL_WINDOWEVENT_RESTORED), std::nullopt, false, false},  // un-maximizing is no resume
        {Window(SDL_WINDOWEVENT_MINIMIZED), true, false, false},
        {Window(SDL_WINDOWEVENT_MINIMIZED), std::nullopt, false, false},
        {Window(SDL_WINDOWEVENT_RESTORED), false, false, false},
        {Window(SDL_WINDOWEVENT_SIZE_CHANGED), std::nullopt, false, true},
        {quit, std::nullopt, true, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        Feed({c.event});
        EXPECT_EQ(last.Pause, c.pause) << "case " << i;
        EXPECT_EQ(last.Quit, c.quit) << "case " << i;
        EXPECT_EQ(last.Resized, c.resized) << "case " << i;
        ++i;
    }
}

TEST_F(SdlInputMapperTest, ControllersPlugInPressActionsAndUnplug) {
    EXPECT_EQ(Feed({Device(SDL_CONTROLLERDEVICEADDED, 0)}), Lines{"JoystickConnected 7 Pad"});
    // Reported again (SDL does so for controllers present at start-up): the extra reference goes back.
    EXPECT_EQ(Feed({Device(SDL_CONTROLLERDEVICEADDED, 0)}), Lines{});
    // The second opening is closed again at once, while the controller stays connected through the
    // first.
    EXPECT_EQ(closed, std::vector<int>{7});
    EXPECT_EQ(Feed({Device(SDL_CONTROLLERDEVICEADDED, 1)}), Lines{});  // does not open

    // The D-pad gives the same action numbers as the arrow keys, and A the same as Return, but
    // with id 7 in place of -1. X has no action, and pad 9 was never connected, so neither adds a
    // line.
    EXPECT_EQ(
        Feed({Pad(true, 7, SDL_CONTROLLER_BUTTON_DPAD_LEFT), Pad(true, 7, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
              Pad(true, 7, SDL_CONTROLLER_BUTTON_DPAD_UP), Pad(true, 7, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
              Pad(true, 7, SDL_CONTROLLER_BUTTON_A), Pad(false, 7, SDL_CONTROLLER_BUTTON_A),
              Pad(true, 7, SDL_CONTROLLER_BUTTON_X), Pad(true, 9, SDL_CONTROLLER_BUTTON_A)}),
        (Lines{"ActionDown 0 7", "ActionDown 1 7", "ActionDown 2 7", "ActionDown 3 7", "ActionDown 5 7",
               "ActionUp 5 7"}));
    // B asks to go back through the effect, as Escape does, but puts nothing in the feed.
    EXPECT_EQ(Feed({Pad(true, 7, SDL_CONTROLLER_BUTTON_B)}), Lines{});
    EXPECT_TRUE(last.BackRequest);

    // Once removed, the controller is unknown: its later press and a second removal give nothing.
    EXPECT_EQ(Feed({Device(SDL_CONTROLLERDEVICEREMOVED, 7), Pad(true, 7, SDL_CONTROLLER_BUTTON_A),
                    Device(SDL_CONTROLLERDEVICEREMOVED, 7)}),
              Lines{"JoystickDisconnected 7"});
    // One close for the duplicate opening, one for the removal; the repeated removal adds none.
    EXPECT_EQ(closed, (std::vector<int>{7, 7}));
}

}  // namespace
