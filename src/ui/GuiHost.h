#pragma once
// What the screens need from the game object: whether the game is loaded, the start of a run, a
// restart, the in-game buttons, the sound settings applied to the mixer, an item by name and the follow
// camera (whose picture the pause screen blurs) and the rate-us schedule. The game object fills it in;
// without one, or with a hook unset, the screens see a game that is not loaded and their buttons for it do
// nothing. The character in play comes from DiggerHost::Player, the item list from DiggerHost::Items.

#include <functional>
#include <string>

#include "engine/core/DateTime.h"
#include "game/SceneSingleton.h"

namespace engine {
class Camera;
}

namespace game {

class ItemDef;

class GuiHost : public SceneSingleton<GuiHost> {
public:
    // The game is loaded, behind the splash.
    std::function<bool()> GameReady;
    std::function<void()> StartRun;
    std::function<void()> Restart;
    std::function<void()> ShowInGameButtons;
    std::function<void()> HideInGameButtons;
    std::function<void()> UpdateMusicAndSFX;
    // The item definition of that name; none (with an error logged) for an unknown name.
    std::function<ItemDef*(const std::string& name)> GetItem;
    std::function<engine::Camera*()> GameCamera;
    // The chicken companion joins the character (the fortune wheel's egg).
    std::function<void()> ActivateChicken;
    // Normal time and sound again (the fortune wheel's spin).
    std::function<void()> ResetFadeTime;
    // Makes that character the current one; the game restarts when it changed.
    std::function<void(const std::string& name)> LoadCharacter;
    // The rate-us prompt is due again that long from now.
    std::function<void(engine::TimeSpan fromNow)> ScheduleRateUs;

    // The scene's host, or none; never throws.
    static GuiHost* Find() { return HasInstance() ? GetInstance() : nullptr; }
    // Calls an operation of the scene's host, when there is one and the operation is set.
    static void Do(std::function<void()> GuiHost::*operation);
    // Asks a question of the scene's host; false without one, or when it is unset.
    static bool Ask(std::function<bool()> GuiHost::*question);
};

}  // namespace game
