#pragma once
// The review of the missions at the end of a run: the current level's missions with the next level's
// beneath, the newly completed ones ticked one by one 0.4 s apart (the back button skips the pauses),
// then the level check, and the next button ends the review.

#include <array>
#include <functional>

#include "engine/routine/Routine.h"
#include "ui/GuiButton.h"
#include "ui/GuiView.h"
#include "ui/LocalizedText.h"

namespace engine {
class AudioSource;
class Object;
}  // namespace engine

namespace game {

class MissionText;

class LoseMissionsView : public GuiView {
public:
    static constexpr const char* MissionsChangeSequence = "MissionsChange";
    static constexpr const char* ShowButtonSequence = "ShowButton";
    static constexpr float TickPause = 0.4f;

    engine::Ref<engine::Object> RankContainer;
    engine::Ref<LocalizedText> RankText;
    engine::Ref<GuiButton> BackButton;
    engine::Ref<GuiButton> NextButton;
    float MaxFontSize = 5.5f;
    std::array<engine::Ref<engine::Object>, 3> MissionContainer;
    std::array<engine::Ref<engine::Object>, 3> NextMissionContainer;
    engine::Ref<engine::Object> AllCompleteMessage;
    std::vector<engine::Ref<engine::AudioSource>> CompleteClip;

    void OnStarted() override;
    engine::Routine InitRoutine();
    // There is something new to review: a completed set, or a completed mission not yet ticked here.
    bool ShouldShow() const;
    // The whole review, from showing to the press of the next button; then done, when set.
    engine::Routine ShowAnimatedRoutine(std::function<void()> done);
    engine::Routine WaitForSecondsOrDismissed(float seconds);
    void UpdateChallengeRank();
    void ClearTexts();
    bool OnMenuButton() override;
    bool HandlesMenuButton() override { return Visible(); }

    const std::array<engine::Ref<MissionText>, 3>& MissionsTexts() const { return missionsTexts; }
    const std::array<engine::Ref<MissionText>, 3>& NextMissionsTexts() const { return nextMissionsTexts; }

private:
    std::array<engine::Ref<MissionText>, 3> missionsTexts;
    std::array<engine::Ref<MissionText>, 3> nextMissionsTexts;
    bool missionsDismissed = false;
    bool nextPressed = false;
};

}  // namespace game
