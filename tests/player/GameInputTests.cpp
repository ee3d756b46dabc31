/*
 * Feeds touches, pad actions and joystick connects into the engine's input and steps frames, then
 * compares which direction flags a probe on another object saw during its own tick. The flags last
 * for one frame, so the tests read the probe's record rather than the component after the step.
 * The fixture connects a pad first, builds the game objects, steps one frame and throws that
 * frame's record away. On-screen buttons, controller actions and swipes all end in the same four
 * flags, but an enable gate applies to the last two alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SystemInfo.h"
#include "engine/input/InputSystem.h"
#include "player/DiggerHost.h"
#include "player/GameInput.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::GameInput;

namespace {

// Stands in for the character: reads the flags in its own per-frame step, as the character does.
class CharacterProbe : public Component {
public:
    std::vector<std::string> frames;  // the flags seen in each frame, e.g. "LD"
    void OnTick() override {
        // The probe sits on its own object and goes on ticking after a test has destroyed the game
        // input, so it must ask whether an instance exists before it takes one.
        if (!GameInput::HasInstance()) return;
        auto& in = GameInput::Instance();
        // The letters are joined in the fixed order L, R, D, U, whatever order the input came in.
        // A frame without flags adds an empty string, so the size of the list is the number of
        // frames ticked.
        frames.push_back(std::string(in.Left ? "L" : "") + (in.Right ? "R" : "") + (in.Down ? "D" : "") +
                         (in.Up ? "U" : ""));
    }
};

// Stands in for the GUI pressing an on-screen move button during its own per-frame step.
class OnScreenButton : public Component {
public:
    bool pressUp = false;
    // Puts this tick ahead of the probe's, which keeps the default order. Run after it, the flag
    // would be set too late to be read in the same frame.
    int ExecutionOrder() const override { return -50; }
    void OnTick() override {
        if (pressUp) GameInput::Instance().MoveUp();
        // Dropped in the same tick, so one press in a test makes one call however many frames
        // follow.
        pressUp = false;
    }
};

class GameInputTest : public testsupport::EngineTest {
protected:
    GameInputTest() {
        SystemInfo::ResetForTests();
        feed.JoystickConnected("Pad", 3);  // connected before the game input starts
        Object* root = Make("Game");
        host = root->AddComponent<game::DiggerHost>();
        gameInput = root->AddComponent<GameInput>();
        button = root->AddComponent<OnScreenButton>();
        character = Make("Digger")->AddComponent<CharacterProbe>();
        // This frame lets the new components start. Its record is cleared so that each test counts
        // from an empty list.
        Frames(1);
        character->frames.clear();
    }
    ~GameInputTest() override {
        engine.Scenes().DestroyAll();
        SystemInfo::ResetForTests();
    }
    // Down, then the swipe's move in the next frame (where it is recognised), then the lift.
    void Swipe(Vector2 from, Vector2 to) {
        // A new id for each swipe keeps a later one from being taken for the same finger carrying
        // on.
        feed.TouchBegan(++finger, from);
        Frames(1);
        feed.TouchMoved(finger, to);
        Frames(1);
        feed.TouchEnded(finger, to);
        Frames(1);
    }
    // Leaves out the frames in which no flag was up. A swipe takes three frames and sets its flag
    // in one of them, so without this a test would have to list the idle frames too.
    std::vector<std::string> Seen() const {
        std::vector<std::string> out;
        for (const auto& f : character->frames) {
            if (!f.empty()) out.push_back(f);
        }
        return out;
    }

    // Must stay above feed: members are initialised in the order they are declared, and feed is
    // taken from this one. Both are ready before the constructor body sends the first connect.
    InputSystem& input = InputSystem::Install(engine);
    InputFeed& feed = input.Feed();
    game::DiggerHost* host = nullptr;
    GameInput* gameInput = nullptr;
    OnScreenButton* button = nullptr;
    CharacterProbe* character = nullptr;
    long long finger = 0;
};

TEST_F(GameInputTest, ControllerActionsSetFlagsForOneFrame) {
    struct Case {
        std::vector<int> actions;
        const char* flags;
    };
    // Actions 0 to 3 mean left, right, up and down, while 5 must set nothing. The last case sends
    // 3 before 0 and still reads "LD".
    for (const Case& c : {Case{{0}, "L"}, Case{{1}, "R"}, Case{{2}, "U"}, Case{{3}, "D"}, Case{{5}, ""},
                          Case{{3, 0}, "LD"}}) {
        character->frames.clear();
        for (int a : c.actions)
            feed.ActionDown(a, 3);  // from the pad
        Frames(1);
        for (int a : c.actions)
            feed.ActionUp(a, 3);
        Frames(1);
        // One frame with the press and one with the release.
        ASSERT_EQ(character->frames.size(), 2u);
        EXPECT_EQ(character->frames[0], c.flags) << "read by the character in the frame they were set";
        EXPECT_EQ(character->frames[1], "") << "held buttons do not repeat";
        EXPECT_FALSE(gameInput->Left || gameInput->Right || gameInput->Down || gameInput->Up)
            << "cleared after the frame";
    }
}

TEST_F(GameInputTest, SwipesAndButtonsInOneFrameSetSeveralFlags) {
    feed.TouchBegan(1, {360, 640});
    Frames(1);
    // The finger went down a frame earlier, so this move and the action land in the same frame.
    // Screen y grows upwards: from 640 to 500 is a swipe down.
    feed.TouchMoved(1, {360, 500});
    feed.ActionDown(0);
    Frames(1);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"LD"}));
}

TEST_F(GameInputTest, ClosedGateSilencesControllerAndSwipesButNotTheOnScreenButtons) {
    gameInput->SetEnabled(false);
    // With the gate open, this action would give "R" and the swipe from 640 to 800 would give "U".
    feed.ActionDown(1);
    Swipe({360, 640}, {360, 800});
    EXPECT_TRUE(Seen().empty());

    button->pressUp = true;
    Frames(1);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"U"}));

    // The rate-us view in front keeps the gate closed.
    bool rateUs = true;
    // The callback captures by reference, so changing rateUs later changes its answer without
    // setting it again.
    host->RateUsVisible = [&] { return rateUs; };
    gameInput->SetEnabled(true);
    EXPECT_FALSE(gameInput->Enabled());
    rateUs = false;
    gameInput->SetEnabled(true);
    EXPECT_TRUE(gameInput->Enabled());
    // GameInput's own Enabled hides the one it inherits. The qualified call reads the inherited
    // one, which closing the gate must not touch.
    EXPECT_TRUE(gameInput->Component::Enabled()) << "the component itself stays enabled";
}

TEST_F(GameInputTest, SwipeStartingOnAScreenIsIgnored) {
    std::vector<Vector2> asked;
    // Treats the area above y = 1000 as covered. The first swipe starts at 1100 but ends at 900,
    // so a test of its end point would wrongly let it through.
    host->IsOverGui = [&](Vector2 p) {
        asked.push_back(p);
        return p.y > 1000;
    };
    Swipe({360, 1100}, {360, 900});
    EXPECT_TRUE(Seen().empty());
    Swipe({360, 640}, {360, 500});
    EXPECT_EQ(Seen(), (std::vector<std::string>{"D"}));
    EXPECT_EQ(asked, (std::vector<Vector2>{{360, 1100}, {360, 640}})) << "asked with the start point";
}

TEST_F(GameInputTest, ControllersGoToTheSystemPlayerAndReloadTheStartView) {
    auto& controllers = input.Controllers();
    EXPECT_EQ(gameInput->Player(), &controllers.SystemPlayer());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Joysticks connected: 1"));

    bool playVisible = false;
    int reloads = 0;
    // Connects are tried with the play button hidden and the disconnect with it shown; each of the
    // three events adds one reload.
    host->StartPlayButtonVisible = [&] { return playVisible; };
    host->ReloadStartView = [&] { ++reloads; };

    ControllerPlayer& other = controllers.AddPlayer("Other");
    feed.JoystickConnected("Stick", 9);
    Frames(1);
    other.AddController(ControllerType::Joystick, 9, true);
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "A controller was connected! Name = Stick Id = 9 Type = Joystick"));
    EXPECT_EQ(reloads, 1) << "the play button was hidden";

    // Given back to the system player at the next connect.
    feed.JoystickConnected("Pad 2", 10);
    Frames(1);
    EXPECT_TRUE(controllers.SystemPlayer().HasController(ControllerType::Joystick, 10));
    EXPECT_FALSE(other.HasController(ControllerType::Joystick, 10));

    playVisible = true;
    feed.JoystickDisconnected(9);
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "A controller is being disconnected! Name = Stick Id = 9 Type = Joystick"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "A controller was disconnected! Name = Stick Id = 9 Type = Joystick"));
    EXPECT_EQ(reloads, 3) << "one more for the connect, one for the disconnect while the play button shows";
}

TEST_F(GameInputTest, StartGivesEveryJoystickToTheSystemPlayer) {
    auto& controllers = input.Controllers();
    ControllerPlayer& other = controllers.AddPlayer("Other");
    // Puts the fixture's pad under another player, so that the second component's start has
    // something to bring back.
    other.AddController(ControllerType::Joystick, 3, true);
    Object* second = Make("Second game");
    second->AddComponent<GameInput>();  // a second one logs an error but still starts
    Frames(1);
    EXPECT_TRUE(controllers.SystemPlayer().HasController(ControllerType::Joystick, 3));
    EXPECT_FALSE(other.HasController(ControllerType::Joystick, 3));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Joysticks held by the system player: 1"));
}

TEST_F(GameInputTest, DestroyedGameInputNoLongerTakesSwipes) {
    // One recognizer is registered while the component lives. Both it and the connect handler have
    // to go when the component is destroyed.
    EXPECT_EQ(input.Gestures().Count(), 1);
    Destroy(&gameInput->Owner());
    Frames(1);
    EXPECT_EQ(input.Gestures().Count(), 0);
    EXPECT_TRUE(input.Controllers().ControllerConnected.Empty());
    // Nothing is checked after these events: the test passes if two frames get through a late
    // touch and a late connect with the component gone.
    feed.TouchBegan(1, {100, 100});
    feed.JoystickConnected("Late", 11);
    Frames(2);
}

}  // namespace
