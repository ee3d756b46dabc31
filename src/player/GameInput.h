#pragma once
// The four move commands of a frame. Controller buttons, swipes and the on-screen move buttons set
// the flags; the character reads them in its own per-frame step; they are cleared after the frame.
// The gate (Enabled) silences controller buttons and swipes while something is in front of the
// game; the on-screen buttons ignore it.

#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/ControllerPlayer.h"
#include "game/SceneSingleton.h"
#include "player/SwipeRecognizer.h"

namespace game {

class GameInput : public SceneSingleton<GameInput> {
public:
    // Runs before the character (and anything else of order 0 or above) so that flags set by the
    // controller in a frame are read in that frame.
    static constexpr int TickOrder = -100;
    // The game's swipes count from a tenth of a centimetre (the recognizer's own default is 2 cm).
    static constexpr float SwipeMinimumDistanceCm = 0.1f;

    bool Left = false;
    bool Right = false;
    bool Down = false;
    bool Up = false;

    // What it asks of the screens in front of it goes through DiggerHost (IsOverGui, RateUsVisible,
    // StartPlayButtonVisible, ReloadStartView).

    // The gate. It hides the component's own enabled flag on purpose: callers of the game mean the
    // gate; the component flag stays reachable as Component::Enabled.
    bool Enabled() const { return enabled; }
    // Opens only when value is true and the rate-us view is not visible.
    void SetEnabled(bool value);

    // The on-screen move buttons; they do not consult the gate.
    void MoveLeft() { Left = true; }
    void MoveRight() { Right = true; }
    void MoveDown() { Down = true; }
    void MoveUp() { Up = true; }

    void OnSwipe(SwipeRecognizer& recognizer);
    void OnControllerConnected(const engine::ControllerStatus& status);
    void OnControllerDisconnected(const engine::ControllerStatus& status);
    void OnControllerPreDisconnect(const engine::ControllerStatus& status);

    SwipeRecognizer* Swipes() const { return swipeRecognizer.get(); }
    engine::ControllerPlayer* Player() const { return controllerPlayer; }

    int ExecutionOrder() const override { return TickOrder; }
    void OnStarted() override;
    void OnTick() override;
    void OnLateTick() override;
    void OnDestroyed() override;

private:
    engine::ControllerPlayer* controllerPlayer = nullptr;
    std::unique_ptr<SwipeRecognizer> swipeRecognizer;
    bool enabled = false;
    engine::ListenerId connectedId = 0, disconnectedId = 0, preDisconnectId = 0;
};

}  // namespace game
