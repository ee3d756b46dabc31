/*
 * Counts gameplay events towards the missions of the current level and moves to the next level
 * once its set is complete. Reports come in through NotifyBreak or straight through
 * UpdateProgress, which raises the counters and saves a completed flag when a target is reached.
 * The level and up to three flags are in the saved game, while the running counts live in
 * MissionDef. CheckLevelUpdate first rebuilds that state from the save, so what it judges is the
 * saved flags and not the counts.
 */
#include "progression/MissionManager.h"

#include <array>
#include <limits>

#include "game/SaveGame.h"
#include "progression/TutorialHost.h"
#include "services/ServicesHost.h"
#include "world/Direction.h"
#include "world/WorldObject.h"
#include "world/WorldObjectType.h"

namespace game {

void MissionManager::OnCreated() {
    SceneSingleton<MissionManager>::OnCreated();
    RestoreFromSave();
    CheckLevelUpdate();
}

void MissionManager::AddMissionSet(MissionType type0, int count0, MissionType type1, int count1,
                                   MissionType type2, int count2) {
    MissionSet set;
    // The first mission is added without a check, so a set has at least one; the caller must give
    // it a real type and a count of 1 or more. The other two are left out when unset.
    set.Missions.push_back(MissionStatus{{type0, count0}});
    if (type1 != MissionType::None && count1 >= 1) set.Missions.push_back(MissionStatus{{type1, count1}});
    if (type2 != MissionType::None && count2 >= 1) set.Missions.push_back(MissionStatus{{type2, count2}});
    MissionDef.push_back(std::move(set));
}

int MissionManager::Level() const {
    return SaveGame::Instance().MissionLevel();
}

// Levels start at 1, so level 1 is index 0; level 0 or one past the last set gives null. The
// pointer leads into MissionDef and must not be kept across AddMissionSet, which may move the
// sets.
MissionSet* MissionManager::CurrentMissionSet() {
    const int level = Level();
    if (level < 1 || level > static_cast<int>(MissionDef.size())) return nullptr;
    return &MissionDef[static_cast<size_t>(level - 1)];
}

MissionSet* MissionManager::NextMissionSet() {
    const int level = Level();
    if (level < 0 || level >= static_cast<int>(MissionDef.size())) return nullptr;
    // The level itself is the index of the following set: at level 1 this is the second set, and
    // at level 0 the first.
    return &MissionDef[static_cast<size_t>(level)];
}

void MissionManager::RestoreFromSave() {
    for (MissionSet& set : MissionDef) {
        // Rebuilding each status from its mission drops the counts and shown marks. A mission at 7
        // of 10 starts again from 0, because the save holds no partial progress.
        for (MissionStatus& status : set.Missions)
            status = MissionStatus{status.Mission};
    }
    MissionSet* set = CurrentMissionSet();
    if (!set) return;
    const std::array<bool, 3> flags = SaveGame::Instance().CompletedMissions();
    for (size_t i = 0; i < flags.size() && i < set->Missions.size(); ++i) {
        if (!flags[i]) continue;
        MissionStatus& status = set->Missions[i];
        // A mission completed earlier is marked as shown, so that further events do not announce
        // it again.
        status.ShownCompleted = status.ShownCompletedOnSet = true;
        status.Progress = status.Mission.Count;
    }
}

void MissionManager::UpdateProgress(MissionType type) {
    if (type == MissionType::None) return;
    MissionSet* set = CurrentMissionSet();
    SaveGame& save = SaveGame::Instance();
    if (!set || !save.TutorialComplete()) return;
    for (size_t i = 0; i < set->Missions.size(); ++i) {
        MissionStatus& status = set->Missions[i];
        if (status.Mission.Type != type) continue;
        const int before = status.Progress;
        // Counting goes on past the target but stops at the largest int, where another step would
        // overflow.
        if (status.Progress < std::numeric_limits<int>::max()) status.Progress += 1;
        // Announced once: the banner marks it shown only a frame later, so a second report in the
        // same frame must not start another one.
        if (status.ShownCompleted || before >= status.Mission.Count || status.Progress < status.Mission.Count)
            continue;
        std::array<bool, 3> flags = save.CompletedMissions();
        if (i < flags.size()) flags[i] = true;
        // The flag is set before the banner is asked for, so completion does not depend on a host
        // being there to show it.
        save.SetCompletedMissions(flags);
        if (TutorialHost* host = TutorialHost::Find(); host && host->ShowMissionCompleted)
            host->ShowMissionCompleted(status);
    }
}

void MissionManager::NotifyBreak(const WorldObject& wo, const engine::Vector3& direction) {
    switch (wo.WorldObjectType) {
        case WorldObjectType::Coin:
            UpdateProgress(MissionType::KillFirefly);
            break;
        case WorldObjectType::Floor:
        case WorldObjectType::CrackedFloor:
            UpdateProgress(MissionType::BreakFloor);
            break;
        case WorldObjectType::Spike:
            UpdateProgress(MissionType::BreakSpike);
            break;
        case WorldObjectType::Cart:
            UpdateProgress(MissionType::BreakWheelbarrows);
            break;
        case WorldObjectType::FireballCube:
            UpdateProgress(MissionType::BreakFireballCube);
            break;
        default:
            break;
    }
    // What follows adds to the count above: a spike broken from above advances both BreakSpike and
    // BreakSpikeFromAbove, while a crab counts only here.
    if (!Direction::Same(direction, engine::Vector3::Down())) return;
    if (wo.WorldObjectType == WorldObjectType::Crab) UpdateProgress(MissionType::BreakCrabFromAbove);
    if (wo.WorldObjectType == WorldObjectType::Spike) UpdateProgress(MissionType::BreakSpikeFromAbove);
}

void MissionManager::CheckLevelUpdate() {
    RestoreFromSave();
    const MissionSet* set = CurrentMissionSet();
    if (!set || !set->Completed()) return;
    SaveGame& save = SaveGame::Instance();
    // The flags belong to the old level and are cleared before the new set is restored; left set,
    // they would mark the new missions as completed. With them cleared, one call moves up a single
    // level.
    save.SetCompletedMissions({false, false, false});
    const int level = save.MissionLevel() + 1;
    save.SetMissionLevel(level);
    RestoreFromSave();
    if (const auto& notify = ServicesHost::Instance().Games.NotifyMissionLevel) notify(level);
}

}  // namespace game
