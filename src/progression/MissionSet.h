#pragma once
// The one to three missions of a mission level. Slots 0 to 2 go with the saved values
// "Mission1Completed" / "Mission1Progress" to "Mission3Completed" / "Mission3Progress".

#include <vector>

#include "progression/MissionStatus.h"

namespace game {

class MissionSet {
public:
    std::vector<MissionStatus> Missions;

    // Every mission is completed (so is a set without any).
    bool Completed() const;
    // The slot's progress; 0 for a slot the set does not have.
    int GetMissionProgress(int missionIndex) const;
    // Does nothing for a slot the set does not have.
    void SetMissionProgress(int missionIndex, int missionProgress);
    // How many of its missions are completed.
    int CompletedCount() const;
};

}  // namespace game
