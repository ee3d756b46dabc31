#pragma once
// The managers of progression that the game object calls: missions, daily tasks, gifts and the rate-us
// prompt. These calls go down, not up. The game fills in the hooks of the managers that exist (the
// missions and the daily tasks) when it connects its hosts, and a test may put its own in their
// place; the others are still to come. (The outside services have their own host, ServicesHost.) An
// unset hook does nothing and an unset question answers as written beside it.

#include <functional>
#include <optional>

#include "engine/core/DateTime.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/MissionType.h"

namespace game {

class WorldObject;

struct GameHooks {
    // Missions: one countable event; the level check of a restart; the progress of the current set
    // (zeroed by a new run, and read back by the character when it saves its progress at a level's
    // end: none when there is no current set).
    std::function<void(MissionType type)> UpdateProgress;
    std::function<void()> CheckLevelUpdate;
    std::function<void(int mission, int progress)> SetMissionProgress;
    std::function<std::optional<int>(int mission)> MissionProgress;
    // A break by the player's character, with the direction of the blow.
    std::function<void(WorldObject& broken, const engine::Vector3& direction)> NotifyBreak;

    // The story achievements of escaping past the final boss (with the chicken too, when it lives).
    std::function<void(bool withChicken)> NotifyEscape;

    // Daily tasks and gifts.
    std::function<void()> ResetDailyTasks;
    std::function<void()> RefreshGifts;
    // Unset: the gift was scheduled before (nothing is scheduled).
    std::function<bool()> GiftNeverScheduled;
    std::function<void(engine::TimeSpan delay)> ScheduleGift;

    // The rate-us prompt at a level's end. Unset: it never shows.
    std::function<bool()> RateUsShouldShow;
    std::function<engine::Routine()> RateUsShowRoutine;
};

}  // namespace game
