#pragma once
// What the character needs from the game around it besides the world's host: the noise of its
// hits, the kill combo that multiplies enemy coins, the mission reports, the mission progress it
// saves and its built-in items. The game object fills it in; until then a test puts one in the scene.
// Without one (or with a hook unset) the character makes no noise, sees no combo and reports nothing.
// Its death runs against the game object and the save-me offer directly (both are there whenever a
// run is); without them a death simply ends the character's part of the run. Whether a run is under
// way and which chicken follows it are read from the world's host (WorldHost::RunStarted,
// WorldHost::Chicken), so that the two never disagree.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "game/GameVars.h"
#include "game/MissionType.h"
#include "game/SceneSingleton.h"

namespace game {

class Digger;

class DiggerHost : public SceneSingleton<DiggerHost> {
public:
    // Kills less than this many seconds of game time apart make a combo.
    static constexpr float ComboWindow = GameVars::ComboWindow;

    // Noise at a world position: wakes the chasing dragon and starts the run on the first hit.
    std::function<void(const engine::Vector3& position)> MakeNoise;
    // The running kill combo and the game time of the last kill.
    std::function<int()> Combo;
    std::function<float()> LastKilledTime;
    // One countable gameplay event for the missions.
    std::function<void(MissionType type)> UpdateProgress;
    // When set, takes over the death once the character is down, in place of the slow motion, the
    // continue offer and the end of the run (a scene without the game object uses it). It clears
    // Digger::WaitingSave once it is done.
    std::function<void(Digger& digger, const engine::Vector3& direction)> ContinueDeath;
    // The progress of mission 0, 1 or 2 of the current mission set; none when there is no set.
    std::function<std::optional<int>(int mission)> MissionProgress;
    // Activates a built-in item of the character by name (unknown names are skipped).
    std::function<void(Digger& digger, const std::string& item)> ActivateItem;
    // Whether the player finished the tutorial. Unset: the saved game's flag.
    std::function<bool()> TutorialComplete;

    // The scene's host, or none; never throws.
    static DiggerHost* Find() { return HasInstance() ? GetInstance() : nullptr; }
};

}  // namespace game
