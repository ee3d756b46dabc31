#include "ui/LoseMissionsView.h"

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/scene/Object.h"
#include "game/SaveGame.h"
#include "progression/MissionManager.h"
#include "ui/Gui.h"
#include "ui/GuiViews.h"
#include "ui/InGameMissionCompleteView.h"
#include "ui/MissionText.h"

namespace game {

namespace {

MissionManager* Missions() {
    return MissionManager::HasInstance() ? MissionManager::GetInstance() : nullptr;
}

std::vector<MissionText*> Lines(const std::array<engine::Ref<MissionText>, 3>& texts) {
    std::vector<MissionText*> lines;
    for (const auto& t : texts) {
        if (MissionText* line = t.Get(); line && line->GetMissionStatus()) lines.push_back(line);
    }
    return lines;
}

}  // namespace

void LoseMissionsView::OnStarted() {
    GuiView::OnStarted();
    if (GuiButton* back = BackButton.Get()) back->Click = [this] { missionsDismissed = true; };
    StartRoutine(InitRoutine());
}

engine::Routine LoseMissionsView::InitRoutine() {
    while (!Gui::Views || !Gui::Views->MissionTextTemplate) {
        co_await engine::NextFrame{};
    }
    const MissionText* source = Gui::Views->MissionTextTemplate.Get();
    for (size_t i = 0; i < missionsTexts.size(); ++i) {
        missionsTexts[i] =
            MissionText::Copy(*source, MissionContainer[i] ? MissionContainer[i].Get() : &Owner());
        nextMissionsTexts[i] =
            MissionText::Copy(*source, NextMissionContainer[i] ? NextMissionContainer[i].Get() : &Owner());
    }
}

bool LoseMissionsView::ShouldShow() const {
    MissionManager* missions = Missions();
    const MissionSet* set = missions ? missions->CurrentMissionSet() : nullptr;
    if (!set) return false;
    if (set->Completed()) return true;
    for (const MissionStatus& status : set->Missions) {
        if (status.Completed() && !status.ShownCompletedOnSet) return true;
    }
    return false;
}

void LoseMissionsView::UpdateChallengeRank() {
    const int level = SaveGame::Instance().MissionLevel();
    if (engine::Object* rank = RankContainer.Get()) rank->SetActive(level > 1);
    if (LocalizedText* text = RankText.Get()) text->SetText("x" + std::to_string(level));
}

void LoseMissionsView::ClearTexts() {
    for (const auto* texts : {&missionsTexts, &nextMissionsTexts}) {
        for (const auto& t : *texts) {
            if (MissionText* line = t.Get()) {
                line->Clear();
                line->Hide();
            }
        }
    }
}

engine::Routine LoseMissionsView::WaitForSecondsOrDismissed(float seconds) {
    // Real time as the frames count it, as every wait of real seconds does.
    const float start = engine::Time::UnscaledTime();
    while (engine::Time::UnscaledTime() - start < seconds && !missionsDismissed) {
        co_await engine::NextFrame{};
    }
}

engine::Routine LoseMissionsView::ShowAnimatedRoutine(std::function<void()> done) {
    UpdateChallengeRank();
    if (GuiButton* next = NextButton.Get()) {
        next->Owner().SetActive(false);
        next->Click = nullptr;
    }
    ShowAnimated();
    // The next button is not up yet: the focus waits on the back button, which skips the ticking.
    if (Gui::HasInstance())
        Gui::Instance().UpdateFocus(BackButton ? BackButton.Get() : NextButton.Get(), true);
    ClearTexts();
    MissionManager* missions = Missions();
    MissionSet* set = missions ? missions->CurrentMissionSet() : nullptr;
    const MissionSet* nextSet = missions ? missions->NextMissionSet() : nullptr;
    if (set) {
        if (engine::Object* all = AllCompleteMessage.Get()) all->SetActive(!nextSet);
        for (size_t j = 0; j < set->Missions.size() && j < missionsTexts.size(); ++j) {
            if (MissionText* line = missionsTexts[j].Get()) {
                line->SetMissionStatus(&set->Missions[j]);
                line->ShowIncomplete();
                line->Owner().SetLocalPosition({1000, 1000, 1000});
            }
            const bool hasNext = nextSet && j < nextSet->Missions.size();
            if (MissionText* line = nextMissionsTexts[j].Get(); line && hasNext) {
                // Read-only here: the next set's statuses are shown, never changed.
                line->SetMissionStatus(const_cast<MissionStatus*>(&nextSet->Missions[j]));
                line->ShowIncomplete();
            }
        }
        co_await engine::NextFrame{};
        MissionText::CenterAndSize(Lines(missionsTexts), MaxFontSize);
        if (nextSet) MissionText::CenterAndSize(Lines(nextMissionsTexts), MaxFontSize);
        co_await engine::NextFrame{};

        // The manager may have gone with the scene while the review waited.
        missions = Missions();
        set = missions ? missions->CurrentMissionSet() : nullptr;
    }
    const bool setCompleted = set && set->Completed();
    if (set) {
        int count = 0;
        for (size_t i = 0; i < set->Missions.size() && i < missionsTexts.size(); ++i) {
            const MissionStatus& status = set->Missions[i];
            if (!status.Completed() || !status.ShownCompletedOnSet) continue;
            if (MissionText* line = missionsTexts[i].Get()) line->ShowComplete();
            ++count;
        }
        missionsDismissed = false;
        for (size_t i = 0; i < set->Missions.size() && i < missionsTexts.size(); ++i) {
            MissionStatus& status = set->Missions[i];
            if (!status.Completed() || status.ShownCompletedOnSet) continue;
            status.ShownCompletedOnSet = true;
            if (engine::AudioSource* clip = InGameMissionCompleteView::ClipFor(CompleteClip, count))
                clip->Play();
            ++count;
            if (MissionText* line = missionsTexts[i].Get()) line->ShowCompleteAnimated();
            co_await WaitForSecondsOrDismissed(TickPause);
        }
        if (MissionManager* m = Missions()) m->CheckLevelUpdate();
    }
    Play(setCompleted ? MissionsChangeSequence : ShowButtonSequence);
    nextPressed = false;
    if (GuiButton* next = NextButton.Get()) {
        next->Owner().SetActive(true);
        next->Click = [this] { nextPressed = true; };
        if (Gui::HasInstance()) Gui::Instance().UpdateFocus(next, true);
    }
    while (!nextPressed && NextButton) {
        co_await engine::NextFrame{};
    }
    if (GuiButton* next = NextButton.Get()) next->Click = nullptr;
    HideAnimated();
    if (done) done();
}

bool LoseMissionsView::OnMenuButton() {
    if (GuiButton* next = NextButton.Get(); next && next->Click) {
        auto click = next->Click;
        click();
    } else {
        // While the lines tick, the back request skips the pauses as the back button does.
        missionsDismissed = true;
    }
    return true;
}

}  // namespace game
