/*
 * Turns action and joystick events into held bits and edges for each player. Every connected
 * controller has an entry in sources with the actions it holds down; players list controllers by
 * type and id, and Refresh combines the matching entries. BeginFrame must run before a frame's
 * Apply calls, because it clears the edges they add to.
 */
#include "engine/input/ControllerInput.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputFeed.h"

namespace engine {

ControllerInput::ControllerInput() {
    // SystemPlayer() returns the front of the list, so this player has to be added first. It takes
    // id 0; later ones count up from 1.
    players.push_back(std::make_unique<ControllerPlayer>(*this, 0, "System"));
    sources.push_back({ControllerType::Keyboard, 0, {}});
    SystemPlayer().controllers.push_back({ControllerType::Keyboard, 0});
}

ControllerPlayer& ControllerInput::AddPlayer(std::string name) {
    // Players live behind unique_ptr, so references handed out earlier stay valid when the vector
    // grows.
    players.push_back(std::make_unique<ControllerPlayer>(*this, nextPlayerId++, std::move(name)));
    return *players.back();
}

ControllerPlayer* ControllerInput::GetPlayer(int id) {
    for (auto& p : players) {
        if (p->id == id) return p.get();
    }
    return nullptr;
}

bool ControllerInput::IsConnected(ControllerType type, int id) const {
    return std::any_of(sources.begin(), sources.end(),
                       [&](const Source& s) { return s.type == type && s.id == id; });
}

ControllerInput::Source* ControllerInput::FindSource(ControllerType type, int id) {
    for (auto& s : sources) {
        if (s.type == type && s.id == id) return &s;
    }
    return nullptr;
}

void ControllerInput::Refresh(ControllerPlayer& player) {
    // The union over all controllers: an action held on two of them stays held until both let go.
    std::bitset<MaxActions> now;
    for (const auto& h : player.controllers) {
        if (Source* s = FindSource(h.type, h.id)) now |= s->held;
    }
    // Edges add up over the frame. A press and release between two BeginFrame calls leaves both
    // down and up set, though held ends clear.
    player.down |= now & ~player.held;
    player.up |= player.held & ~now;
    player.held = now;
}

void ControllerInput::RefreshHolders(ControllerType type, int id) {
    for (auto& p : players) {
        if (p->HasController(type, id)) Refresh(*p);
    }
}

void ControllerInput::BeginFrame() {
    for (auto& p : players) {
        p->down.reset();
        p->up.reset();
        Refresh(*p);  // controllers given or taken since the last pump
    }
}

void ControllerInput::Apply(const InputEvent& e) {
    switch (e.What) {
        case InputEvent::Kind::ActionDown:
        case InputEvent::Kind::ActionUp: {
            if (e.Code < 0 || e.Code >= MaxActions) return;
            ControllerType type = ControllerType::Keyboard;
            int id = 0;
            // A negative Joystick means the keyboard, which is the source with id 0.
            if (e.Joystick >= 0) {
                auto j = std::find_if(joysticks.begin(), joysticks.end(),
                                      [&](const Joystick& js) { return js.Id == e.Joystick; });
                if (j == joysticks.end()) return;  // a late event of a joystick that is gone
                type = j->Type;
                id = j->Id;
            }
            Source* s = FindSource(type, id);
            if (!s) return;
            // A repeated press sets a bit that is already set, so Refresh finds no change and
            // records no second edge.
            s->held[static_cast<size_t>(e.Code)] = e.What == InputEvent::Kind::ActionDown;
            RefreshHolders(type, id);
            break;
        }
        case InputEvent::Kind::JoystickConnected:
            Connect(e);
            break;
        case InputEvent::Kind::JoystickDisconnected:
            Disconnect(e.Code);
            break;
        default:
            break;
    }
}

void ControllerInput::Connect(const InputEvent& e) {
    // The id must be unused by any joystick, whatever its type, because Apply and Disconnect look
    // joysticks up by id alone.
    if (e.Type == ControllerType::Keyboard || IsConnected(e.Type, e.Code) ||
        std::any_of(joysticks.begin(), joysticks.end(), [&](const Joystick& j) { return j.Id == e.Code; })) {
        Log::Warning("Controller " + std::to_string(e.Code) +
                     " is already connected; the second connect is ignored.");
        return;
    }
    joysticks.push_back({e.Name, e.Code, e.Type});
    // The source has to exist before AddController, which refuses a controller that is not
    // connected.
    sources.push_back({e.Type, e.Code, {}});
    SystemPlayer().AddController(e.Type, e.Code, false);
    ControllerConnected.Invoke(ControllerStatus{e.Name, e.Code, e.Type});
}

void ControllerInput::Disconnect(int id) {
    auto j =
        std::find_if(joysticks.begin(), joysticks.end(), [&](const Joystick& js) { return js.Id == id; });
    if (j == joysticks.end()) return;
    // A copy, since the joystick entry is erased before the last event is raised.
    ControllerStatus status{j->Name, j->Id, j->Type};
    ControllerPreDisconnect.Invoke(status);

    // What it held is released: its players see the release edges this frame.
    if (Source* s = FindSource(status.Type, id)) s->held.reset();
    // This must come before the removal below: RefreshHolders skips players that no longer hold
    // the controller, and their release edges would then wait for the next BeginFrame.
    RefreshHolders(status.Type, id);
    for (auto& p : players)
        p->RemoveController(status.Type, id);
    sources.erase(std::remove_if(sources.begin(), sources.end(),
                                 [&](const Source& s) { return s.type == status.Type && s.id == id; }),
                  sources.end());
    joysticks.erase(
        std::remove_if(joysticks.begin(), joysticks.end(), [&](const Joystick& js) { return js.Id == id; }),
        joysticks.end());
    ControllerDisconnected.Invoke(status);
}

}  // namespace engine
