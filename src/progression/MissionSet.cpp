/*
 * Answers questions about a mission set as a whole and guards the access to one slot's progress,
 * so that a caller may name any slot number whatever the set's size.
 */
#include "progression/MissionSet.h"

#include <algorithm>

namespace game {

bool MissionSet::Completed() const {
    return std::all_of(Missions.begin(), Missions.end(),
                       [](const MissionStatus& s) { return s.Completed(); });
}

int MissionSet::GetMissionProgress(int missionIndex) const {
    if (missionIndex < 0 || missionIndex >= static_cast<int>(Missions.size())) return 0;
    return Missions[static_cast<size_t>(missionIndex)].Progress;
}

void MissionSet::SetMissionProgress(int missionIndex, int missionProgress) {
    if (missionIndex < 0 || missionIndex >= static_cast<int>(Missions.size())) return;
    Missions[static_cast<size_t>(missionIndex)].Progress = missionProgress;
}

// Uses the same test as Completed, so a mission already marked ShownCompleted counts even with its
// Progress at 0.
int MissionSet::CompletedCount() const {
    return static_cast<int>(std::count_if(Missions.begin(), Missions.end(),
                                          [](const MissionStatus& s) { return s.Completed(); }));
}

}  // namespace game
