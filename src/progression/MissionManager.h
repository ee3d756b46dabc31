#pragma once
// The missions: the table of mission sets in level order, the player's mission level (saved, from 1)
// choosing the current set, and the counting of the gameplay events that the game reports. A report
// advances every mission of the current set of its kind; a mission reaching its target is recorded in
// the saved game's completion flags and announced by the in-run banner (through TutorialHost). When
// the whole set is completed, the level check moves the player on to the next level.
//
// The scene gives the manager its table (AddMissionSet) before it is created; creation reads the
// completion flags back into the current set and runs the level check.

#include <vector>

#include "engine/core/Math.h"
#include "game/MissionType.h"
#include "game/SceneSingleton.h"
#include "progression/MissionSet.h"

namespace game {

class WorldObject;

class MissionManager : public SceneSingleton<MissionManager> {
public:
    std::vector<MissionSet> MissionDef;

    void OnCreated() override;

    // One event of that kind. Dropped for None, without a current set and before the tutorial is
    // complete.
    void UpdateProgress(MissionType type);
    // An object the player's character broke, with the direction of the blow.
    void NotifyBreak(const WorldObject& wo, const engine::Vector3& direction);
    // When the current set is completed: clears the completion flags, raises the mission level and
    // tells the achievements the level reached. The statuses are first brought in line with the saved
    // flags, so a wiped save or a level given by a promo code starts its set afresh.
    void CheckLevelUpdate();
    // A set of one to three missions: a slot given as (None, -1) is absent; the first always counts.
    void AddMissionSet(MissionType type0, int count0, MissionType type1 = MissionType::None, int count1 = -1,
                       MissionType type2 = MissionType::None, int count2 = -1);

    // The saved mission level.
    int Level() const;
    // None when the level is past the table.
    MissionSet* CurrentMissionSet();
    MissionSet* NextMissionSet();

private:
    // Every status afresh, then the completion flags into the current set.
    void RestoreFromSave();
};

}  // namespace game
