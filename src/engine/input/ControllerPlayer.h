#pragma once
// A player of the controller-action service: numbered button actions read from the controllers the
// player holds. Edges are computed once per frame at the input pump.

#include <bitset>
#include <string>
#include <vector>

namespace engine {

class ControllerInput;

enum class ControllerType { Keyboard, Mouse, Joystick, Custom };
const char* ToString(ControllerType type);

struct Joystick {
    std::string Name;
    int Id = 0;
    ControllerType Type = ControllerType::Joystick;
};

// What the connect, about-to-disconnect and disconnect events carry.
struct ControllerStatus {
    std::string Name;
    int Id = 0;
    ControllerType Type = ControllerType::Joystick;
};

// Actions 0 to MaxActions - 1; others read as never pressed.
inline constexpr int MaxActions = 32;

class ControllerPlayer {
public:
    ControllerPlayer(ControllerInput& service, int id, std::string name);
    ControllerPlayer(const ControllerPlayer&) = delete;
    ControllerPlayer& operator=(const ControllerPlayer&) = delete;

    int Id() const { return id; }
    const std::string& Name() const { return name; }

    bool GetButton(int action) const { return Bit(held, action); }
    bool GetButtonDown(int action) const { return Bit(down, action); }
    bool GetButtonUp(int action) const { return Bit(up, action); }

    // Gives a connected controller to this player; with removeFromOtherPlayers, takes it from every
    // other player first. False when no such controller is connected.
    bool AddController(ControllerType type, int controllerId, bool removeFromOtherPlayers);
    void RemoveController(ControllerType type, int controllerId);
    bool HasController(ControllerType type, int controllerId) const;
    int JoystickCount() const;

private:
    friend class ControllerInput;
    struct Held {
        ControllerType type;
        int id;
    };
    static bool Bit(const std::bitset<MaxActions>& bits, int action) {
        return action >= 0 && action < MaxActions && bits[static_cast<size_t>(action)];
    }

    ControllerInput* service;
    int id;
    std::string name;
    std::vector<Held> controllers;
    std::bitset<MaxActions> held, down, up;
};

}  // namespace engine
