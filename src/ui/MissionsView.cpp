/*
 * Fills the mission lines from the current set when the panel shows. The lines are copies of a
 * template that may not be registered yet when the view starts, so InitRoutine waits for it, and
 * whichever comes last, the showing or the copies, fills the lines. ShowSet can therefore run
 * without lines; it then sets only the two messages.
 */
#include "ui/MissionsView.h"

#include <string>

#include "engine/scene/Object.h"
#include "game/SaveGame.h"
#include "progression/MissionManager.h"
#include "ui/Gui.h"
#include "ui/GuiViews.h"
#include "ui/MissionText.h"

namespace game {

// One missing line counts as none made, so ShowSet can use each line without a check.
bool MissionsView::LinesMade() const {
    for (const auto& line : MissionTexts) {
        if (!line) return false;
    }
    return true;
}

void MissionsView::OnStarted() {
    GuiView::OnStarted();
    StartRoutine(InitRoutine());
}

engine::Routine MissionsView::InitRoutine() {
    while (!Gui::Views || !Gui::Views->MissionTextTemplate) {
        co_await engine::NextFrame{};
    }
    const MissionText* source = Gui::Views->MissionTextTemplate.Get();
    for (size_t i = 0; i < MissionTexts.size(); ++i) {
        // A line without a parent of its own goes under the panel itself.
        engine::Object* place = MissionTextParents[i] ? MissionTextParents[i].Get() : &Owner();
        MissionTexts[i] = MissionText::Copy(*source, place);
    }
    // A panel shown before its lines existed fills them now.
    if (Visible())
        ShowSet(MissionManager::HasInstance() ? MissionManager::Instance().CurrentMissionSet() : nullptr);
}

void MissionsView::ShowAnimated() {
    for (const auto& line : MissionTexts) {
        if (MissionText* l = line.Get()) l->Clear();
    }
    const int level = SaveGame::Instance().MissionLevel();
    if (engine::Object* badge = LevelParent.Get()) badge->SetActive(level > 1);
    if (LocalizedText* text = LevelText.Get()) text->SetText("x" + std::to_string(level));
    GuiView::ShowAnimated();
    ShowSet(MissionManager::HasInstance() ? MissionManager::Instance().CurrentMissionSet() : nullptr);
}

void MissionsView::ShowSet(MissionSet* missionSet) {
    if (engine::Object* done = SetCompleteMessage.Get())
        done->SetActive(missionSet && missionSet->Completed());
    if (engine::Object* all = AllCompleteMessage.Get()) all->SetActive(!missionSet);
    if (!LinesMade()) return;
    std::vector<MissionText*> shown;
    for (size_t i = 0; i < MissionTexts.size(); ++i) {
        MissionText* line = MissionTexts[i].Get();
        // The line keeps this pointer into the set's Missions, so the set must stay in place while
        // it is shown. With two missions the third line gets none and is cleared and hidden.
        MissionStatus* status =
            missionSet && i < missionSet->Missions.size() ? &missionSet->Missions[i] : nullptr;
        if (!status) {
            line->Clear();
            line->Hide();
            continue;
        }
        line->SetMissionStatus(status);
        if (status->Completed()) {
            line->ShowComplete();
        } else {
            line->ShowIncomplete();
        }
        // Only filled lines are sized together, so a hidden one can't affect the width or the
        // font.
        shown.push_back(line);
    }
    MissionText::CenterAndSize(shown, MaxFontSize);
}

}  // namespace game
