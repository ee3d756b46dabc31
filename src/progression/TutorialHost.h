#pragma once
// What the swipe tutorial needs from the game and the screens: whether the game is loaded, the in-game
// buttons once the tutorial is done, and the tutorial view on which its hints play (each hint is one
// of the view's timelines); what the missions need: the in-run banner of a completed mission; and
// what the daily gift needs. The game object fills it in; without one, or with a hook unset, the tutorial
// waits for a game that never loads and shows nothing, and completed missions are not announced.

#include <functional>
#include <string>

#include "game/SceneSingleton.h"

namespace game {

class MissionStatus;

class TutorialHost : public SceneSingleton<TutorialHost> {
public:
    // The game is loaded, behind the splash.
    std::function<bool()> GameReady;
    // The tutorial is complete: the in-game buttons come up.
    std::function<void()> ShowInGameButtons;
    // The tutorial view.
    std::function<void()> ShowView;
    std::function<void()> HideView;
    std::function<void(const std::string& hint)> PlayHint;
    std::function<bool(const std::string& hint)> PlayingHint;
    // Stops the hint that plays.
    std::function<void()> StopHint;
    // Announces a mission that has just reached its target (the banner marks it shown).
    std::function<void(MissionStatus& status)> ShowMissionCompleted;

    // What the daily gift needs: the run started by a redeemed gift, the reminders scheduled again
    // after a change of the gift's schedule, and whether in-app purchases are on. Unset: no run
    // starts, no reminders, no purchases.
    std::function<void()> StartRun;
    std::function<void()> RescheduleNotifications;
    std::function<bool()> UseIAPs;

    // The scene's host, or none; never throws.
    static TutorialHost* Find() { return HasInstance() ? GetInstance() : nullptr; }
};

}  // namespace game
