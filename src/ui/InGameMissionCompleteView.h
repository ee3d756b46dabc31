#pragma once
// The in-run banner of a completed mission: the mission's line comes up pending, is ticked and struck
// through with a sound (the first, second or third sound for the first, second or third completed
// mission of the set), and the banner hides 2 s of real time later. A second call while it runs
// shows the newest mission on the same line.

#include <vector>

#include "engine/routine/Routine.h"
#include "ui/GuiView.h"

namespace engine {
class AudioSource;
class Object;
}  // namespace engine

namespace game {

class MissionManager;
class MissionStatus;
class MissionText;

class InGameMissionCompleteView : public GuiView {
public:
    // Where the line is made.
    engine::Ref<engine::Object> TextParent;
    // The completion sounds, by the number of completed missions (at least one).
    std::vector<engine::Ref<engine::AudioSource>> CompleteClip;
    // Made from the registry's template on first use.
    engine::Ref<MissionText> Text;

    // While the game is paused the banner steps aside for the pause menu, and comes back after it.
    void OnTick() override;
    void ShowMissionCompleted(MissionStatus& status);
    engine::Routine ShowMissionCompletedRoutine(MissionStatus* mission, engine::Ref<MissionManager> manager);

    // The sound for a running count of completed missions: entry count - 1, kept inside the list.
    static engine::AudioSource* ClipFor(const std::vector<engine::Ref<engine::AudioSource>>& clips,
                                        int index);

private:
    bool asideForPause = false;
};

}  // namespace game
