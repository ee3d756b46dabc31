#pragma once
// The controller-action service: players with numbered button actions, the joystick list and the
// connect events. The back end says which key or button presses which action; this service turns
// those presses into per-player held states and once-per-frame press and release edges.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/ControllerPlayer.h"

namespace engine {

struct InputEvent;

class ControllerInput {
public:
    ControllerInput();
    ControllerInput(const ControllerInput&) = delete;
    ControllerInput& operator=(const ControllerInput&) = delete;

    // Holds the keyboard, and every joystick when it connects.
    ControllerPlayer& SystemPlayer() { return *players.front(); }
    ControllerPlayer& AddPlayer(std::string name);
    // By id; none for an unknown id.
    ControllerPlayer* GetPlayer(int id);

    const std::vector<Joystick>& Joysticks() const { return joysticks; }
    int JoystickCount() const { return static_cast<int>(joysticks.size()); }
    bool IsConnected(ControllerType type, int id) const;

    // Raised at the input pump. A joystick is still listed during the about-to-disconnect event.
    Event<const ControllerStatus&> ControllerConnected;
    Event<const ControllerStatus&> ControllerPreDisconnect;
    Event<const ControllerStatus&> ControllerDisconnected;

    // The input pump: a new frame's edges, then the frame's action and joystick events in order.
    void BeginFrame();
    void Apply(const InputEvent& event);

private:
    friend class ControllerPlayer;
    struct Source {
        ControllerType type;
        int id;
        std::bitset<MaxActions> held;
    };
    Source* FindSource(ControllerType type, int id);
    // Brings a player's held actions in line with its controllers, recording the changes as edges.
    void Refresh(ControllerPlayer& player);
    void RefreshHolders(ControllerType type, int id);
    void Connect(const InputEvent& event);
    void Disconnect(int id);

    std::vector<std::unique_ptr<ControllerPlayer>> players;
    std::vector<Joystick> joysticks;
    std::vector<Source> sources;
    int nextPlayerId = 1;
};

}  // namespace engine
