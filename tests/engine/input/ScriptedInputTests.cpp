/*
 * Covers input scripts from text to effect: parsing lines into actions, refusing bad lines or
 * unreadable files with an exact message, and playing the actions through the input system frame
 * by frame. Parsing turns the short forms into plain press, release, swipe, tap and text actions,
 * each with a frame number. Play starts counting at zero from the moment it is called, and the
 * tests read the result from the same input snapshot that live input fills. Screen size is static
 * state, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/headless/ScriptedInput.h"
#include "engine/core/SystemInfo.h"
#include "engine/input/InputSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ScriptedInputTest : public testsupport::EngineTest {
protected:
    ScriptedInputTest() { SystemInfo::ResetForTests(); }
    ~ScriptedInputTest() override { SystemInfo::ResetForTests(); }

    ScriptedInput& script = ScriptedInput::Install(engine);
    // Taken after the script player is installed in the member above; nothing in this fixture
    // installs an InputSystem itself, so the two must stay in this order.
    InputSystem& input = InputSystem::Get();
    const Input& Now() const { return input.Current(); }
};

TEST_F(ScriptedInputTest, ParseReadsEveryForm) {
    std::string error;
    auto parsed = InputScript::Parse(
        "# warm-up\n"
        "30 swipe down\n"
        "31 swipe Left 12\n"
        "32 swipe 100 200 100 50\n"
        "33 swipe 1 2 3 4 9   # explicit frames\n"
        "\n"
        "40 tap\n"
        "41 tap 360 640\n"
        "45 key space\n"
        "46 key F11 down\n"
        "47 key left up\n"
        "60 action 3\n"
        "61 action 5 down\n"
        "70 type WELCOME   2027\n",
        &error);
    // Has to stop the test on failure, because the loop below dereferences the result.
    ASSERT_TRUE(parsed) << error;
    using K = ScriptAction::Kind;
    std::vector<std::string> got;
    // Each action is flattened to one line of text, so a mismatch shows the whole parsed script at
    // once and the order of the actions is checked too.
    for (const ScriptAction& a : parsed->Actions()) {
        std::string s = std::to_string(a.Frame) + " ";
        switch (a.What) {
            case K::Swipe:
                s += "swipe " + ToString(a.From) + ">" + ToString(a.To) + " x" + std::to_string(a.Frames) +
                     (a.FromScreenCentre ? " centre" : "");
                break;
            case K::Tap:
                s += "tap " + ToString(a.From) + (a.FromScreenCentre ? " centre" : "");
                break;
            case K::KeyPress:
                s += std::string("press ") + ToString(a.Key);
                break;
            case K::KeyRelease:
                s += std::string("release ") + ToString(a.Key);
                break;
            case K::ActionPress:
                s += "press action " + std::to_string(a.Action);
                break;
            case K::ActionRelease:
                s += "release action " + std::to_string(a.Action);
                break;
            case K::Text:
                s += "type " + a.Text;
                break;
        }
        got.push_back(s);
    }
    // A swipe without a frame count gets 6 frames. Named directions stay unit vectors marked as
    // starting from the centre, while explicit points are kept as given. A bare "key space" on
    // frame 45 becomes a press there and a release on 46, which sorts before the F11 press of the
    // same frame. "down" or "up" yields just that half. Runs of spaces in typed text shrink to
    // one.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "30 swipe (0.00, 0.00)>(0.00, -1.00) x6 centre",
                       "31 swipe (0.00, 0.00)>(-1.00, 0.00) x12 centre",
                       "32 swipe (100.00, 200.00)>(100.00, 50.00) x6",
                       "33 swipe (1.00, 2.00)>(3.00, 4.00) x9",
                       "40 tap (0.00, 0.00) centre",
                       "41 tap (360.00, 640.00)",
                       "45 press Space",
                       "46 release Space",
                       "46 press F11",
                       "47 release LeftArrow",
                       "60 press action 3",
                       "61 release action 3",
                       "61 press action 5",
                       "70 type WELCOME 2027",
                   }));
}

TEST_F(ScriptedInputTest, ParseNamesTheBadLineAndWhy) {
    struct Case {
        std::string text;
        std::string error;
    };
    std::string tooMany;
    for (int i = 0; i < 300; ++i)
        tooMany += "0 swipe down 3600\n";
    for (const Case& c : {
             Case{"10 jump", "line 1: unknown action \"jump\""},
             Case{"10 type", "line 1: type takes the text to type"},
             Case{"\n# fine\nten tap", "line 3: \"ten\" is not a frame number"},
             Case{"-1 tap", "line 1: \"-1\" is not a frame number"},
             Case{"5", "line 1: an action must follow the frame number"},
             Case{"5 swipe sideways", "line 1: a swipe goes left, right, up or down, not \"sideways\""},
             Case{"5 swipe down 0", "line 1: a swipe takes 1 to 3600 frames, not \"0\""},
             Case{"5 swipe 1 2 3",
                  "line 1: swipe takes a direction, or four coordinates, and optionally a frame count"},
             Case{"5 tap 3", "line 1: tap takes no point or two numbers"},
             Case{"5 key hyper", "line 1: unknown key \"hyper\""},
             Case{"5 key space sideways", "line 1: \"sideways\" is neither down nor up"},
             Case{"5 action 32", "line 1: \"32\" is not an action number (0 to 31)"},
             // A release one frame after the last frame would not fit in a frame number.
             Case{"2147483647 key space", "line 1: frame 2147483647 is out of range (0 to 100000000)"},
             Case{"100000001 action 1", "line 1: frame 100000001 is out of range (0 to 100000000)"},
             Case{"5 tap nan 3", "line 1: coordinates are finite numbers"},
             Case{"5 swipe 1 2 -inf 4", "line 1: coordinates are finite numbers"},
             // The whole word reaches the message, its control bytes shown.
             Case{std::string("5 ju\0mp\x1b[2J", 11), "line 1: unknown action \"ju\\x00mp\\x1b[2J\""},
             Case{"5 " + std::string(100, 'x'), "line 1: unknown action \"" + std::string(40, 'x') + "...\""},
             Case{tooMany, "line 278: the script plays more than 1000000 input events"},
         }) {
        // New for each case, so a message left over from the case before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/input.script", &error));
    EXPECT_EQ(error, "cannot read /nonexistent/input.script: No such file or directory");
    EXPECT_FALSE(InputScript::Load("/", &error));
    EXPECT_EQ(error, "/ is a folder, not a file");
    // A FIFO would wait for a writer for ever.
    testsupport::TempDir dir;
    const std::string fifo = (dir.Path() / "input.script").string();
    // If the FIFO could not be made, Load would fail for another reason and the check below would
    // say nothing about FIFOs.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(InputScript::Load(fifo, &error));
    EXPECT_EQ(error, fifo + " is a FIFO, not a regular file");
}

TEST_F(ScriptedInputTest, PlaysEachActionOnItsFrame) {
    Frames(10);  // frames count from Play, not from the start of the engine
    // The lines are deliberately not in frame order; playing goes by the frame numbers.
    auto parsed = InputScript::Parse("3 key space\n5 swipe 100 100 100 300 4\n2 action 3\n");
    ASSERT_TRUE(parsed);
    script.Play(*parsed);
    std::vector<std::string> seen;
    for (int f = 0; f <= 10; ++f) {
        Frames(1);
        std::string s;
        if (Now().GetKeyDown(KeyCode::Space)) s += " space down";
        if (Now().GetKeyUp(KeyCode::Space)) s += " space up";
        if (input.Controllers().SystemPlayer().GetButtonDown(3)) s += " action down";
        if (input.Controllers().SystemPlayer().GetButtonUp(3)) s += " action up";
        if (Now().TouchCount() == 1) {
            s += std::string(" ") + ToString(Now().GetTouch(0).Phase) + " " +
                 ToString(Now().GetTouch(0).Position);
        }
        // Frames on which nothing happened leave no entry, which is why 0, 1 and 10 are absent
        // below.
        if (!s.empty()) seen.push_back(std::to_string(f) + s);
    }
    // A bare key or action is released one frame after its press, so the action's release falls on
    // the same frame as the key's press. The swipe covers 200 units in 4 frames, 50 a frame: it
    // begins on frame 5, moves on 6 to 8 and ends on 5 + 4 = 9.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "2 action down",
                        "3 space down action up",
                        "4 space up",
                        "5 Began (100.00, 100.00)",
                        "6 Moved (100.00, 150.00)",
                        "7 Moved (100.00, 200.00)",
                        "8 Moved (100.00, 250.00)",
                        "9 Ended (100.00, 300.00)",
                    }));
    EXPECT_TRUE(script.Finished());
}

// A hundred long swipes at once are sorted once when they start playing and handed out frame by
// frame, not inserted one by one: a script of long swipes starts at once.
TEST_F(ScriptedInputTest, LongSwipesStartAtOnceAndPlayToTheirEnd) {
    std::string text;
    // Start frames run from 0 to 6. Since 100 is 14 * 7 + 2, frames 0 and 1 start 15 swipes each
    // and the others 14.
    for (int i = 0; i < 100; ++i)
        text += std::to_string(i % 7) + " swipe 10 10 500 900 3600\n";
    auto parsed = InputScript::Parse(text);
    ASSERT_TRUE(parsed);
    const auto start = std::chrono::steady_clock::now();
    script.Play(*parsed);
    const auto loaded = std::chrono::steady_clock::now();
    EXPECT_LT(std::chrono::duration<double>(loaded - start).count(), 5.0) << "seconds to load";
    // Plays frames 0 to 3605. The last swipes start on frame 6 and end on 6 + 3600 = 3606, so
    // exactly one frame is still to come.
    Frames(3606);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - loaded).count(), 60.0)
        << "seconds to play";
    EXPECT_FALSE(script.Finished());
    Frames(1);
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(Now().TouchCount(), 14) << "the swipes that start on frame 6 end on the last frame";
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(Now().GetTouch(i).Phase, TouchPhase::Ended);
}

TEST_F(ScriptedInputTest, NamedSwipeRunsTwoCentimetresFromTheScreenCentre) {
    SystemInfo::SetScreenSize(800, 600);
    // Lasting one frame, the swipe begins on the first frame and ends on the second with no move
    // between.
    script.Play(InputScript().SwipeFromCentre(0, Vector2::Up(), 1));
    Frames(1);
    ASSERT_EQ(Now().TouchCount(), 1);
    EXPECT_EQ(Now().GetTouch(0).Position, (Vector2{400, 300}));
    Frames(1);
    EXPECT_EQ(Now().GetTouch(0).Phase, TouchPhase::Ended);
    // The distance is physical: 2 cm at 160 dpi is about 126 pixels, so the finger ends near y =
    // 426. Up means a larger y.
    EXPECT_FLOAT_EQ(Now().GetTouch(0).Position.y, 300 + 2 * 62.99212646484375f);
}

}  // namespace
