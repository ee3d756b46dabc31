/*
 * Feeds controller events into the input system and checks which player sees them, and when. A
 * test queues connections and button changes through the feed, runs a frame, and then reads the
 * players' buttons. A joystick first belongs to the system player and can be handed to another,
 * and its button states follow the holder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ControllerInputTest : public testsupport::EngineTest {
protected:
    // Each reference is initialised from the one before, so the order of these declarations
    // matters.
    InputSystem& input = InputSystem::Install(engine);
    InputFeed& feed = input.Feed();
    ControllerInput& controllers = input.Controllers();
    ControllerPlayer& system = controllers.SystemPlayer();
};

TEST_F(ControllerInputTest, ConnectAndDisconnectEventsCarryNameIdAndType) {
    std::vector<std::string> seen;
    auto note = [&](const char* what) {
        // The text pointer is captured by value because the parameter is gone once note returns.
        // The joystick count is read while the event runs, which records whether the joystick was
        // still listed at that moment.
        return [&, what](const ControllerStatus& s) {
            seen.push_back(std::string(what) + " " + s.Name + " " + std::to_string(s.Id) + " " +
                           ToString(s.Type) + " listed " + std::to_string(controllers.JoystickCount()));
        };
    };
    controllers.ControllerConnected.Add(note("connected"));
    controllers.ControllerPreDisconnect.Add(note("leaving"));
    controllers.ControllerDisconnected.Add(note("disconnected"));

    feed.JoystickConnected("Pad", 7);
    // Queued behind the connection in the same frame: the press counts only if events are applied
    // in order.
    feed.ActionDown(3, 7);
    Frames(1);
    ASSERT_EQ(controllers.JoystickCount(), 1);
    EXPECT_EQ(controllers.Joysticks()[0].Name, "Pad");
    EXPECT_TRUE(system.HasController(ControllerType::Joystick, 7))
        << "a new joystick goes to the system player";
    EXPECT_TRUE(system.GetButtonDown(3));

    feed.JoystickDisconnected(7);
    feed.ActionUp(3, 7);  // late events of a joystick that is gone are dropped
    Frames(1);
    EXPECT_TRUE(system.GetButtonUp(3)) << "what it held is released";
    EXPECT_FALSE(system.GetButton(3));
    EXPECT_EQ(controllers.JoystickCount(), 0);
    // Still listed while leaving, so a handler can look the joystick up, and no longer listed once
    // disconnected.
    EXPECT_EQ(seen, (std::vector<std::string>{"connected Pad 7 Joystick listed 1",
                                              "leaving Pad 7 Joystick listed 1",
                                              "disconnected Pad 7 Joystick listed 0"}));

    feed.JoystickDisconnected(7);  // unknown: nothing
    Frames(1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ControllerInputTest, ActionsReachOnlyThePlayersHoldingTheirController) {
    ControllerPlayer& other = controllers.AddPlayer("Player 1");
    feed.JoystickConnected("Pad", 4);
    Frames(1);
    EXPECT_FALSE(other.AddController(ControllerType::Joystick, 99, true)) << "not connected";
    // The joystick is asked for with true as the last argument, and the system player loses it:
    // one holder at a time.
    EXPECT_TRUE(other.AddController(ControllerType::Joystick, 4, true));
    EXPECT_FALSE(system.HasController(ControllerType::Joystick, 4)) << "taken from the system player";
    EXPECT_EQ(system.JoystickCount(), 0);

    feed.ActionDown(1, 4);
    feed.ActionDown(0);  // the keyboard stays with the system player
    Frames(1);
    EXPECT_TRUE(other.GetButtonDown(1));
    EXPECT_FALSE(system.GetButton(1));
    EXPECT_TRUE(system.GetButtonDown(0));
    EXPECT_FALSE(other.GetButton(0));

    // Given back while its button is held: the new holder sees the press at the next pump.
    system.AddController(ControllerType::Joystick, 4, true);
    EXPECT_FALSE(system.GetButton(1)) << "edges change only at the pump";
    Frames(1);
    EXPECT_TRUE(system.GetButtonDown(1));
    // The same pump gives the former holder a release, so the button doesn't stay down for a
    // player without the joystick.
    EXPECT_TRUE(other.GetButtonUp(1));

    // Numbers just outside the valid range, -1 and MaxActions, read as not pressed.
    EXPECT_FALSE(system.GetButton(-1));
    EXPECT_FALSE(system.GetButton(MaxActions));
}

}  // namespace
