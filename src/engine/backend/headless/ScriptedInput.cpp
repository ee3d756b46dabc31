/*
 * Turns a list of scripted actions into input events and feeds them to the input system frame by
 * frame. Scripts come from the chained builder calls or from text, where Parse checks a line and
 * then makes the same builder calls. ScriptedInput::Play expands the actions into timed events and
 * merges them into a queue sorted by frame. OnFrameStart takes the due events from its front, so
 * everything added to the queue must keep that order.
 */
#include "engine/backend/headless/ScriptedInput.h"
#include "engine/core/Files.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <memory>
#include <sstream>

#include "engine/core/Strings.h"
#include "engine/core/SystemInfo.h"
#include "engine/input/GestureRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"

namespace engine {

namespace {

constexpr int MaxSwipeFrames = InputScript::MaxSwipeFrames;

ScriptAction Make(ScriptAction::Kind what, int frame) {
    ScriptAction a;
    a.What = what;
    // One frame past MaxFrame is allowed because Key and Action put their release on the frame
    // after the press.
    a.Frame = std::clamp(frame, 0, InputScript::MaxFrame + 1);
    return a;
}

// Splits at any whitespace and drops runs of it, so indentation, tabs and the carriage return of a
// Windows line ending do no harm.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Returns false so that a parser can report and leave in one statement. The caller may pass no
// error string.
bool Fail(std::string* error, size_t line, const std::string& why) {
    if (error) *error = "line " + std::to_string(line) + ": " + why;
    return false;
}

// A word of the script in a message, in double quotes; control bytes are shown, not printed.
std::string Word(std::string_view w) {
    return "\"" + Strings::Printable(w, 40) + "\"";
}

// Compares exactly, so the caller lower-cases the word first.
std::optional<Vector2> DirectionByName(const std::string& word) {
    if (word == "left") return Vector2::Left();
    if (word == "right") return Vector2::Right();
    if (word == "up") return Vector2::Up();
    if (word == "down") return Vector2::Down();
    return std::nullopt;
}

// The input events an action makes when it plays.
long long EventsOf(const ScriptAction& a) {
    switch (a.What) {
        case ScriptAction::Kind::Swipe:
            // One touch down, a move per frame and one touch up: a swipe over 10 frames makes 12
            // events.
            return a.Frames + 2;
        case ScriptAction::Kind::Tap:
            return 2;
        default:
            // A key or action without an edge is stored as two actions, press and release, and so
            // counts as two events.
            return 1;
    }
}

// One line (without its comment) into script; false with the error set.
bool ParseLine(const std::vector<std::string>& w, size_t line, InputScript& script, std::string* error) {
    // Needs at least one word; Parse skips empty lines before it calls.
    auto frame = Strings::ParseIntInvariant(w[0]);
    if (!frame || *frame < 0) return Fail(error, line, Word(w[0]) + " is not a frame number");
    if (*frame > InputScript::MaxFrame) {
        return Fail(
            error, line,
            "frame " + w[0] + " is out of range (0 to " + std::to_string(InputScript::MaxFrame) + ")");
    }
    if (w.size() < 2) return Fail(error, line, "an action must follow the frame number");
    const std::string verb = Strings::ToLower(w[1]);
    // The frame and the verb are not counted, so the first argument is w[2].
    const size_t args = w.size() - 2;
    // Coordinates are finite: a NaN or an infinity would reach the gesture recognizers.
    bool finite = true;
    // Takes an index into the whole line, not into the arguments. The flag lets the caller tell an
    // infinite or NaN coordinate from a word that is no number, since both come back empty.
    auto number = [&](size_t i) -> std::optional<float> {
        auto n = Strings::ParseFloatInvariant(w[i]);
        if (n && !std::isfinite(*n)) {
            finite = false;
            return std::nullopt;
        }
        return n;
    };
    auto frames = [&](size_t i) -> std::optional<int> {
        auto n = Strings::ParseIntInvariant(w[i]);
        // Out of range is an error in a text script, while the builder methods clamp the same
        // value silently.
        if (!n || *n < 1 || *n > MaxSwipeFrames) return std::nullopt;
        return n;
    };
    auto notFinite = [&] { return Fail(error, line, "coordinates are finite numbers"); };

    if (verb == "swipe") {
        // The argument count alone picks the form: one or two mean a direction, four or five mean
        // points, and three fit neither.
        if (args == 1 || args == 2) {
            auto dir = DirectionByName(Strings::ToLower(w[2]));
            if (!dir) return Fail(error, line, "a swipe goes left, right, up or down, not " + Word(w[2]));
            int n = InputScript::DefaultSwipeFrames;
            if (args == 2) {
                auto f = frames(3);
                // The limit is written out in this message and the one below, so both must be
                // edited when MaxSwipeFrames changes.
                if (!f) return Fail(error, line, "a swipe takes 1 to 3600 frames, not " + Word(w[3]));
                n = *f;
            }
            script.SwipeFromCentre(*frame, *dir, n);
            return true;
        }
        if (args == 4 || args == 5) {
            auto x1 = number(2), y1 = number(3), x2 = number(4), y2 = number(5);
            // Must come before the next check, which would otherwise report a NaN as a missing
            // number.
            if (!finite) return notFinite();
            if (!x1 || !y1 || !x2 || !y2) return Fail(error, line, "a swipe's points are four numbers");
            int n = InputScript::DefaultSwipeFrames;
            if (args == 5) {
                auto f = frames(6);
                if (!f) return Fail(error, line, "a swipe takes 1 to 3600 frames, not " + Word(w[6]));
                n = *f;
            }
            script.Swipe(*frame, {*x1, *y1}, {*x2, *y2}, n);
            return true;
        }
        return Fail(error, line,
                    "swipe takes a direction, or four coordinates, and optionally a frame count");
    }
    if (verb == "tap") {
        if (args == 0) {
            script.TapCentre(*frame);
            return true;
        }
        // A wrong number of arguments leaves both empty, so it ends in the same message as a word
        // that is not a number.
        auto x = args == 2 ? number(2) : std::nullopt;
        auto y = args == 2 ? number(3) : std::nullopt;
        if (!finite) return notFinite();
        if (!x || !y) return Fail(error, line, "tap takes no point or two numbers");
        script.Tap(*frame, {*x, *y});
        return true;
    }
    if (verb == "key" || verb == "action") {
        if (args < 1 || args > 2) return Fail(error, line, verb + " takes a name and optionally down or up");
        // Left empty, it means a full press: down on this frame, up on the next.
        const std::string edge = args == 2 ? Strings::ToLower(w[3]) : "";
        if (!edge.empty() && edge != "down" && edge != "up") {
            return Fail(error, line, Word(w[3]) + " is neither down nor up");
        }
        if (verb == "key") {
            // The name is passed on as written; unlike the verb and the edge it is not lower-cased
            // here.
            auto key = ParseKeyCode(w[2]);
            if (!key || *key == KeyCode::None) return Fail(error, line, "unknown key " + Word(w[2]));
            if (edge == "down")
                script.KeyDown(*frame, *key);
            else if (edge == "up")
                script.KeyUp(*frame, *key);
            else
                script.Key(*frame, *key);
        } else {
            auto action = Strings::ParseIntInvariant(w[2]);
            if (!action || *action < 0 || *action >= MaxActions) {
                return Fail(error, line, Word(w[2]) + " is not an action number (0 to 31)");
            }
            if (edge == "down")
                script.ActionDown(*frame, *action);
            else if (edge == "up")
                script.ActionUp(*frame, *action);
            else
                script.Action(*frame, *action);
        }
        return true;
    }
    if (verb == "type") {
        if (args == 0) return Fail(error, line, "type takes the text to type");
        std::string text = w[2];
        // The words are joined again with single spaces, so wider gaps in the script line are not
        // kept in the typed text.
        for (size_t i = 3; i < w.size(); ++i)
            text += " " + w[i];
        script.Type(*frame, std::move(text));
        return true;
    }
    return Fail(error, line, "unknown action " + Word(w[1]));
}

}  // namespace

InputScript& InputScript::Swipe(int frame, Vector2 from, Vector2 to, int frames) {
    ScriptAction a = Make(ScriptAction::Kind::Swipe, frame);
    a.From = from;
    a.To = to;
    // At least one frame, so the finger lifts on a later frame than it touches down.
    a.Frames = std::clamp(frames, 1, MaxSwipeFrames);
    actions.push_back(a);
    return *this;
}

InputScript& InputScript::SwipeFromCentre(int frame, Vector2 direction, int frames) {
    ScriptAction a = Make(ScriptAction::Kind::Swipe, frame);
    // Here To holds a unit direction, not a point. Play multiplies it by the length and adds the
    // screen centre, because the pixel sizes are looked up at that time.
    a.To = direction.Normalized();
    a.FromScreenCentre = true;
    a.LengthCm = DefaultSwipeCentimetres;
    a.Frames = std::clamp(frames, 1, MaxSwipeFrames);
    actions.push_back(a);
    return *this;
}

InputScript& InputScript::Tap(int frame, Vector2 at) {
    ScriptAction a = Make(ScriptAction::Kind::Tap, frame);
    // Both ends are set because Play takes the place of touching down from From and that of
    // lifting from To.
    a.From = a.To = at;
    actions.push_back(a);
    return *this;
}

InputScript& InputScript::TapCentre(int frame) {
    ScriptAction a = Make(ScriptAction::Kind::Tap, frame);
    a.FromScreenCentre = true;
    actions.push_back(a);
    return *this;
}

InputScript& InputScript::Key(int frame, KeyCode key) {
    // Clamped before 1 is added, so the release stays one frame behind the press and the sum can
    // not overflow: MaxFrame presses there and releases at MaxFrame + 1.
    frame = std::clamp(frame, 0, MaxFrame);
    return KeyDown(frame, key).KeyUp(frame + 1, key);
}

// Adds no release of its own, so the key counts as held until a KeyUp is played.
InputScript& InputScript::KeyDown(int frame, KeyCode key) {
    ScriptAction a = Make(ScriptAction::Kind::KeyPress, frame);
    a.Key = key;
    actions.push_back(a);
    return *this;
}

InputScript& InputScript::KeyUp(int frame, KeyCode key) {
    ScriptAction a = Make(ScriptAction::Kind::KeyRelease, frame);
    a.Key = key;
    actions.push_back(a);
    return *this;
}

InputScript& InputScript::Type(int frame, std::string text) {
    ScriptAction a = Make(ScriptAction::Kind::Text, frame);
    a.Text = std::move(text);
    actions.push_back(a);
    return *this;
}

InputScript& InputScript::Action(int frame, int action) {
    // Limited first for the same reason as in Key.
    frame = std::clamp(frame, 0, MaxFrame);
    return ActionDown(frame, action).ActionUp(frame + 1, action);
}

InputScript& InputScript::ActionDown(int frame, int action) {
    ScriptAction a = Make(ScriptAction::Kind::ActionPress, frame);
    a.Action = action;
    actions.push_back(a);
    return *this;
}

InputScript& InputScript::ActionUp(int frame, int action) {
    ScriptAction a = Make(ScriptAction::Kind::ActionRelease, frame);
    a.Action = action;
    actions.push_back(a);
    return *this;
}

// Stops at the first bad line and returns nothing, so a caller never gets half a script. On
// success the error string is left untouched.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
    InputScript script;
    size_t lineNumber = 0;
    long long events = 0;
    for (const std::string& raw : Strings::Split(text, '\n')) {
        // Blank and comment lines count too, so the number in a message matches the line in a text
        // editor, starting at 1.
        ++lineNumber;
        std::string_view line = raw;
        // The first # ends the line wherever it stands, so the text of a type action can not
        // contain one.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto words = Words(line);
        if (words.empty()) continue;
        // A line can add two actions, so everything appended since this point is counted.
        const size_t before = script.actions.size();
        if (!ParseLine(words, lineNumber, script, error)) return std::nullopt;
        for (size_t i = before; i < script.actions.size(); ++i)
            events += EventsOf(script.actions[i]);
        // A swipe is one stored action but up to 3602 events when played, so the limit is on
        // events. Checking after each line ends an oversized script early.
        if (events > MaxEvents) {
            Fail(error, lineNumber,
                 "the script plays more than " + std::to_string(MaxEvents) + " input events");
            return std::nullopt;
        }
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string* error) {
    FileRead read = ReadRegularFile(file, MaxFileBytes);
    if (!read) {
        if (error) *error = read.Error;
        return std::nullopt;
    }
    std::string why;
    auto script = Parse(read.Text, &why);
    if (!script && error) *error = file.string() + ": " + why;
    return script;
}

ScriptedInput::ScriptedInput(Engine& e) : engine(&e) {}

ScriptedInput& ScriptedInput::Install(Engine& e) {
    InputSystem::Install(e);
    // A second call returns the same object, with the events it still has waiting.
    if (auto* s = e.GetSystem<ScriptedInput>()) return *s;
    return *e.AddSystem(std::make_unique<ScriptedInput>(e));
}

void ScriptedInput::Play(const InputScript& script) {
    // Script frame 0 is the frame after the current one: played during frame 10, script frame 5
    // falls on frame 16.
    const long long base = engine->Clock().frameCount + 1;
    // Screen size and pixel density are read once per Play, so a later change does not move
    // touches that are already queued.
    const Vector2 centre{SystemInfo::ScreenWidth() / 2.0f, SystemInfo::ScreenHeight() / 2.0f};
    const float pixelsPerCm = GestureRegistry::PixelsPerCentimetre();
    using Kind = InputEvent::Kind;
    auto event = [](Kind what) {
        InputEvent e;
        e.What = what;
        return e;
    };
    std::vector<Timed> added;
    auto Add = [&added](long long frame, InputEvent e) { added.push_back(Timed{frame, std::move(e)}); };
    for (const ScriptAction& a : script.Actions()) {
        const long long f = base + std::max(0, a.Frame);
        switch (a.What) {
            case ScriptAction::Kind::Swipe:
            case ScriptAction::Kind::Tap: {
                Vector2 from = a.From, to = a.To;
                // The end point is worked out before the centre is added to both. From (0, 0) to
                // the right, 2 cm at 40 pixels per cm gives (80, 0); with the centre at (400, 300)
                // the swipe runs from there to (480, 300).
                if (a.LengthCm > 0) to = from + to * (a.LengthCm * pixelsPerCm);
                if (a.FromScreenCentre) {
                    from += centre;
                    to += centre;
                }
                // A fresh number per gesture, counted on across calls of Play, keeps overlapping
                // swipes and taps apart as separate touches.
                const long long finger = nextFinger++;
                InputEvent began = event(Kind::TouchBegan);
                began.Finger = finger;
                began.Position = from;
                Add(f, began);
                // A tap has no moves and lifts one frame after it touches down.
                const int n = a.What == ScriptAction::Kind::Swipe ? std::max(1, a.Frames) : 1;
                if (a.What == ScriptAction::Kind::Swipe) {
                    for (int j = 1; j <= n; ++j) {
                        InputEvent move = event(Kind::TouchMoved);
                        move.Finger = finger;
                        // The last step takes the end point itself, free of rounding. Over 4
                        // frames the moves lie at 1/4, 1/2, 3/4 and the end.
                        move.Position = j == n ? to : Vector2::Lerp(from, to, static_cast<float>(j) / n);
                        Add(f + j, move);
                    }
                }
                InputEvent ended = event(Kind::TouchEnded);
                ended.Finger = finger;
                ended.Position = to;
                // Falls on the same frame as the last move of a swipe and is added after it, so
                // the finger arrives before it lifts.
                Add(f + n, ended);
                break;
            }
            case ScriptAction::Kind::KeyPress:
            case ScriptAction::Kind::KeyRelease: {
                InputEvent e = event(a.What == ScriptAction::Kind::KeyPress ? Kind::KeyDown : Kind::KeyUp);
                e.Code = static_cast<int>(a.Key);
                Add(f, e);
                break;
            }
            case ScriptAction::Kind::ActionPress:
            case ScriptAction::Kind::ActionRelease: {
                InputEvent e =
                    event(a.What == ScriptAction::Kind::ActionPress ? Kind::ActionDown : Kind::ActionUp);
                e.Code = a.Action;
                Add(f, e);
                break;
            }
            case ScriptAction::Kind::Text: {
                InputEvent e = event(Kind::TextTyped);
                e.Text = a.Text;
                Add(f, e);
                break;
            }
        }
    }
    // Sorted once, then merged behind what is already waiting: events of one frame keep the order
    // they were made in, and those of an earlier Play come first.
    auto byFrame = [](const Timed& a, const Timed& b) { return a.frame < b.frame; };
    // The actions may stand in any order, and a swipe spreads over many frames: a key on frame 5
    // belongs between the moves of a swipe that began on frame 0.
    std::stable_sort(added.begin(), added.end(), byFrame);
    std::deque<Timed> merged;
    // Merging needs both sides sorted. The waiting queue is, because it starts empty and is
    // otherwise replaced by the result of this merge or shortened from the front.
    std::merge(std::make_move_iterator(pending.begin()), std::make_move_iterator(pending.end()),
               std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
               std::back_inserter(merged), byFrame);
    pending = std::move(merged);
}

void ScriptedInput::OnFrameStart() {
    const long long now = engine->Clock().frameCount;
    size_t due = 0;
    // The queue is in frame order, so the count can stop at the first event still to come.
    // Comparing with <= also picks up events whose frame has already passed.
    while (due < pending.size() && pending[due].frame <= now)
        ++due;
    if (due == 0) return;
    InputFeed& feed = InputSystem::Install(*engine).Feed();
    for (size_t i = 0; i < due; ++i) {
        // Moved out before the pop destroys the element, and handed over from the front so that
        // the feed receives the events in queue order.
        feed.Push(std::move(pending.front().event));
        pending.pop_front();
    }
}

}  // namespace engine
