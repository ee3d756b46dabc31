#pragma once
// The missions panel beside the title screen and the pause menu: the missions of the current level,
// each ticked and struck through once completed, and the mission level as "x" + level once past the
// first. Past the last level of the table it says that every mission is done.

#include <array>

#include "engine/routine/Routine.h"
#include "ui/GuiView.h"
#include "ui/LocalizedText.h"

namespace engine {
class Object;
}

namespace game {

class MissionSet;
class MissionText;

class MissionsView : public GuiView {
public:
    // The level badge, shown past level 1.
    engine::Ref<engine::Object> LevelParent;
    engine::Ref<LocalizedText> LevelText;
    std::array<engine::Ref<engine::Object>, 3> MissionTextParents;
    std::array<engine::Ref<MissionText>, 3> MissionTexts;
    float MaxFontSize = 5.5f;
    // Shown when every mission of the level is completed; when no level is left.
    engine::Ref<engine::Object> SetCompleteMessage;
    engine::Ref<engine::Object> AllCompleteMessage;

    void OnStarted() override;
    void ShowAnimated() override;
    engine::Routine InitRoutine();
    // Fills the lines from the set (none: past the table).
    void ShowSet(MissionSet* missionSet);

private:
    bool LinesMade() const;
};

}  // namespace game
