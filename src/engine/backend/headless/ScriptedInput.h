#pragma once
// Input played from a script, for headless runs and for the desktop program's --script option.
// A script is a list of frame-numbered actions; frame 0 is the first frame the engine steps after
// Play. The text form has one action per line, "#" starting a comment:
//
//   30 swipe down            a 2 cm swipe from the screen centre over 6 frames (left, right, up, down)
//   30 swipe down 12         the same over 12 frames
//   30 swipe 100 200 100 50  from (100, 200) to (100, 50) in drawable pixels, y up; frames may follow
//   40 tap                   a tap at the screen centre; "40 tap 360 640" at a point
//   45 key space             pressed this frame, released the next; "key space down" / "key space up"
//   60 action 3              the same for controller action 3 from the keyboard; "action 3 down" / "up"
//   70 type WELCOME 2027     text typed into the text field that takes text (the words, one space apart)

#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/loop/EngineSystem.h"

namespace engine {

class Engine;

struct ScriptAction {
    enum class Kind { Swipe, Tap, KeyPress, KeyRelease, ActionPress, ActionRelease, Text };
    Kind What = Kind::Tap;
    int Frame = 0;
    // Swipe and tap positions; with FromScreenCentre they are offsets from the centre of the screen,
    // read when the script starts playing. A LengthCm above 0 makes To a direction and the swipe that
    // long on the screen it plays on.
    Vector2 From, To;
    bool FromScreenCentre = false;
    float LengthCm = 0;
    int Frames = 6;  // a swipe's moves: one per frame, the last one at To, where the finger lifts
    KeyCode Key = KeyCode::None;
    int Action = 0;
    std::string Text;
};

class InputScript {
public:
    // Frames count from 0 up to this (a little over 19 days at 60 a second).
    static constexpr int MaxFrame = 100000000;
    static constexpr int MaxSwipeFrames = 3600;
    // The input events a parsed script may make: a swipe makes one a frame.
    static constexpr long long MaxEvents = 1000000;
    // A script file over this is refused before it is read.
    static constexpr std::size_t MaxFileBytes = std::size_t{16} << 20;
    static constexpr int DefaultSwipeFrames = 6;
    static constexpr float DefaultSwipeCentimetres = 2.0f;

    // Frames below 0 play at 0; nothing plays later than the frame after MaxFrame (where Key and
    // Action release what they press on MaxFrame).
    InputScript& Swipe(int frame, Vector2 from, Vector2 to, int frames = DefaultSwipeFrames);
    // A swipe of DefaultSwipeCentimetres from the screen centre along a direction.
    InputScript& SwipeFromCentre(int frame, Vector2 direction, int frames = DefaultSwipeFrames);
    InputScript& Tap(int frame, Vector2 at);
    InputScript& TapCentre(int frame);
    // Pressed on that frame, released on the next.
    InputScript& Key(int frame, KeyCode key);
    InputScript& KeyDown(int frame, KeyCode key);
    InputScript& KeyUp(int frame, KeyCode key);
    InputScript& Action(int frame, int action);
    InputScript& ActionDown(int frame, int action);
    InputScript& ActionUp(int frame, int action);
    InputScript& Type(int frame, std::string text);

    const std::vector<ScriptAction>& Actions() const { return actions; }
    bool Empty() const { return actions.empty(); }

    // The text form above. On a bad line: none, and error says which line and why (a frame out of
    // range, a coordinate that is not a finite number, more than MaxEvents events).
    static std::optional<InputScript> Parse(std::string_view text, std::string* error = nullptr);
    // A regular file of at most MaxFileBytes; error names the file and says why it was not read.
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string* error = nullptr);

private:
    std::vector<ScriptAction> actions;
};

class ScriptedInput : public EngineSystem {
public:
    explicit ScriptedInput(Engine& engine);

    // Adds scripted input, and the input system it feeds, unless the engine has them.
    static ScriptedInput& Install(Engine& engine);

    // Plays on top of whatever is still playing; frame 0 is the next frame.
    void Play(const InputScript& script);
    bool Finished() const { return pending.empty(); }

    // Feeds this frame's events ahead of the input pump.
    void OnFrameStart() override;

private:
    struct Timed {
        long long frame;
        InputEvent event;
    };

    Engine* engine;
    std::deque<Timed> pending;  // by frame; equal frames keep the order they were added in
    long long nextFinger = 1;
};

}  // namespace engine
