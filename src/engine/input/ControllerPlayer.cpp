/*
 * Keeps the list of controllers a player holds, as pairs of type and id. Pressed actions stay with
 * the service, so giving or taking a controller here leaves the held bits and edges alone until
 * the service next refreshes the player, at the latest in BeginFrame.
 */
#include "engine/input/ControllerPlayer.h"

#include <algorithm>

#include "engine/input/ControllerInput.h"

namespace engine {

const char* ToString(ControllerType type) {
    switch (type) {
        case ControllerType::Keyboard:
            return "Keyboard";
        case ControllerType::Mouse:
            return "Mouse";
        case ControllerType::Joystick:
            return "Joystick";
        case ControllerType::Custom:
            return "Custom";
    }
    // Reached only by a value outside the enumerators.
    return "Custom";
}

ControllerPlayer::ControllerPlayer(ControllerInput& s, int i, std::string n)
    : service(&s), id(i), name(std::move(n)) {}

bool ControllerPlayer::AddController(ControllerType type, int controllerId, bool removeFromOtherPlayers) {
    // Checked before anything is taken from other players, so a refused call changes nothing.
    if (!service->IsConnected(type, controllerId)) return false;
    if (removeFromOtherPlayers) {
        for (auto& p : service->players) {
            if (p.get() != this) p->RemoveController(type, controllerId);
        }
    }
    // No second entry for a controller already held; the call still returns true.
    if (!HasController(type, controllerId)) controllers.push_back({type, controllerId});
    return true;
}

void ControllerPlayer::RemoveController(ControllerType type, int controllerId) {
    controllers.erase(std::remove_if(controllers.begin(), controllers.end(),
                                     [&](const Held& h) { return h.type == type && h.id == controllerId; }),
                      controllers.end());
}

bool ControllerPlayer::HasController(ControllerType type, int controllerId) const {
    return std::any_of(controllers.begin(), controllers.end(),
                       [&](const Held& h) { return h.type == type && h.id == controllerId; });
}

int ControllerPlayer::JoystickCount() const {
    // Everything but the keyboard counts: a player holding a keyboard, a mouse and a joystick gets
    // 2.
    return static_cast<int>(std::count_if(controllers.begin(), controllers.end(),
                                          [](const Held& h) { return h.type != ControllerType::Keyboard; }));
}

}  // namespace engine
