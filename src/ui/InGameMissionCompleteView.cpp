/*
 * Runs the banner for a completed mission. ShowMissionCompleted prepares the text line, starts the
 * intro and hands over to a routine that fills the line, marks the mission as shown, plays the
 * sound and hides the banner, while OnTick switches the content off during a pause. The routine
 * holds references and fetches them again after its waits, since their objects may be gone by
 * then.
 */
#include "ui/InGameMissionCompleteView.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "game/GameTime.h"
#include "progression/MissionManager.h"
#include "ui/Gui.h"
#include "ui/GuiViews.h"
#include "ui/MissionText.h"

namespace game {

engine::AudioSource* InGameMissionCompleteView::ClipFor(
    const std::vector<engine::Ref<engine::AudioSource>>& clips, int index) {
    // Must come first: with no clips the upper limit below would be -1, under the lower one. With
    // three clips, index -1 gives the first and index 5 the last.
    if (clips.empty()) return nullptr;
    const int last = static_cast<int>(clips.size()) - 1;
    return clips[static_cast<size_t>(std::clamp(index, 0, last))].Get();
}

void InGameMissionCompleteView::OnTick() {
    GuiView::OnTick();
    const bool paused = GameTime::Paused();
    // Acts only when the pause state changes, so the children are not switched again on each
    // frame.
    if (!Visible() || paused == asideForPause) return;
    asideForPause = paused;
    for (const auto& child : ContentChildren()) {
        if (engine::Object* o = child.Get()) o->SetActive(!paused);
    }
}

void InGameMissionCompleteView::ShowMissionCompleted(MissionStatus& status) {
    if (!Text) {
        const MissionText* source = Gui::Views ? Gui::Views->MissionTextTemplate.Get() : nullptr;
        if (source) Text = MissionText::Copy(*source, TextParent ? TextParent.Get() : &Owner());
    }
    if (MissionText* line = Text.Get()) line->Clear();
    ShowAnimated();
    engine::Ref<MissionManager> manager =
        MissionManager::HasInstance() ? MissionManager::GetInstance() : nullptr;
    StartRoutine(ShowMissionCompletedRoutine(&status, manager));
}

engine::Routine InGameMissionCompleteView::ShowMissionCompletedRoutine(MissionStatus* mission,
                                                                       engine::Ref<MissionManager> manager) {
    co_await engine::NextFrame{};
    // The status lives in the manager's table: gone with it.
    if (!manager) co_return;
    if (MissionText* line = Text.Get()) {
        line->SetMissionStatus(mission);
        line->ShowIncomplete();
    }
    mission->ShownCompleted = true;
    co_await engine::NextFrame{};
    if (MissionText* line = Text.Get()) line->Center(0);
    co_await engine::WaitForSeconds(0.3f);
    // Fetched after the wait so the count is current. Without a set the count is 0, and index -1
    // falls back to the first clip.
    const MissionSet* set = manager ? manager->CurrentMissionSet() : nullptr;
    const int completed = set ? set->CompletedCount() : 0;
    if (engine::AudioSource* clip = ClipFor(CompleteClip, completed - 1)) clip->Play();
    if (MissionText* line = Text.Get()) line->ShowCompleteAnimated();
    co_await engine::WaitForRealSeconds(2.0f);
    HideAnimated();
}

}  // namespace game
