/*
 * Turns controller buttons and swipes into one-frame move flags. Starting opens the gate,
 * registers the swipe recognizer and gives the connected joysticks to the system player. From then
 * on OnTick polls the buttons while swipes arrive by callback; both raise the same flags, and
 * OnLateTick clears them. Joysticks that come and go later update the system player and may reload
 * the start view.
 */
#include "player/GameInput.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "player/DiggerHost.h"

namespace game {

namespace {
std::string Describe(const engine::ControllerStatus& s) {
    return "Name = " + s.Name + " Id = " + std::to_string(s.Id) + " Type = " + engine::ToString(s.Type);
}
}  // namespace

namespace {

// Takes a pointer to member so that one helper serves the yes-or-no hooks; a missing host or an
// unset hook counts as no.
bool Ask(const std::function<bool()> DiggerHost::*question) {
    const DiggerHost* host = DiggerHost::Find();
    return host && host->*question && (host->*question)();
}

void ReloadStartView() {
    if (const DiggerHost* host = DiggerHost::Find(); host && host->ReloadStartView) host->ReloadStartView();
}

}  // namespace

// The view is asked only during this call and the answer is stored, so a view that opens or closes
// later leaves the gate as it was until the next call.
void GameInput::SetEnabled(bool value) {
    enabled = value && !Ask(&DiggerHost::RateUsVisible);
}

void GameInput::OnStarted() {
    SetEnabled(true);

    auto& input = engine::InputSystem::Get();
    swipeRecognizer = std::make_unique<SwipeRecognizer>(SwipeMinimumDistanceCm);
    swipeRecognizer->GestureRecognizedEvent.Add([this](SwipeRecognizer& r) { OnSwipe(r); });
    input.Gestures().Add(*swipeRecognizer);

    auto& controllers = input.Controllers();
    controllerPlayer = &controllers.SystemPlayer();
    engine::Log::Info("Joysticks connected: " + std::to_string(controllers.JoystickCount()));
    // Joysticks already plugged in are added here; later ones come through OnControllerConnected.
    for (const engine::Joystick& j : controllers.Joysticks())
        controllerPlayer->AddController(j.Type, j.Id, true);
    engine::Log::Info("Joysticks held by the system player: " +
                      std::to_string(controllerPlayer->JoystickCount()));

    // The ids are kept for OnDestroyed: these listeners capture this, so they must be removed
    // before the component goes.
    connectedId = controllers.ControllerConnected.Add([this](const auto& s) { OnControllerConnected(s); });
    disconnectedId =
        controllers.ControllerDisconnected.Add([this](const auto& s) { OnControllerDisconnected(s); });
    preDisconnectId =
        controllers.ControllerPreDisconnect.Add([this](const auto& s) { OnControllerPreDisconnect(s); });
}

void GameInput::OnDestroyed() {
    if (controllerPlayer) {  // started, so the input system exists
        auto& controllers = engine::InputSystem::Get().Controllers();
        controllers.ControllerConnected.Remove(connectedId);
        controllers.ControllerDisconnected.Remove(disconnectedId);
        controllers.ControllerPreDisconnect.Remove(preDisconnectId);
    }
    // The swipes must not reach a component that is gone.
    if (swipeRecognizer && swipeRecognizer->IsRegistered())
        engine::InputSystem::Get().Gestures().Remove(*swipeRecognizer);
    SceneSingleton<GameInput>::OnDestroyed();
}

void GameInput::OnTick() {
    if (!enabled || !controllerPlayer) return;
    // A button only raises its flag and never lowers it, so a command already set by a swipe or an
    // on-screen button survives.
    if (controllerPlayer->GetButtonDown(0)) Left = true;
    if (controllerPlayer->GetButtonDown(1)) Right = true;
    if (controllerPlayer->GetButtonDown(3)) Down = true;
    if (controllerPlayer->GetButtonDown(2)) Up = true;
}

void GameInput::OnLateTick() {
    // Does not look at the gate, so on-screen presses made while it is closed also last one frame
    // at most.
    Left = Right = Down = Up = false;
}

void GameInput::OnSwipe(SwipeRecognizer& r) {
    if (!enabled) return;
    // A swipe that starts on a screen belongs to that screen.
    const DiggerHost* host = DiggerHost::Find();
    // The start point decides: a swipe that begins on the game and ends over a screen still
    // counts.
    if (host && host->IsOverGui && host->IsOverGui(r.StartPoint())) return;
    switch (r.CompletedSwipeDirection()) {
        case SwipeDirection::Left:
            Left = true;
            break;
        case SwipeDirection::Right:
            Right = true;
            break;
        case SwipeDirection::Up:
            Up = true;
            break;
        case SwipeDirection::Down:
            Down = true;
            break;
    }
}

void GameInput::OnControllerConnected(const engine::ControllerStatus& s) {
    engine::Log::Info("A controller was connected! " + Describe(s));
    if (controllerPlayer) controllerPlayer->AddController(s.Type, s.Id, true);
    // The two handlers test opposite conditions: a connection reloads the start view when its play
    // button is not up, a disconnection when it is.
    if (!Ask(&DiggerHost::StartPlayButtonVisible)) ReloadStartView();
}

void GameInput::OnControllerDisconnected(const engine::ControllerStatus& s) {
    engine::Log::Info("A controller was disconnected! " + Describe(s));
    if (controllerPlayer) controllerPlayer->RemoveController(s.Type, s.Id);
    if (Ask(&DiggerHost::StartPlayButtonVisible)) ReloadStartView();
}

void GameInput::OnControllerPreDisconnect(const engine::ControllerStatus& s) {
    engine::Log::Info("A controller is being disconnected! " + Describe(s));
}

}  // namespace game
