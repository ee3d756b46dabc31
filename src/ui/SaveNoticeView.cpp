/*
 * Listens for failed saves and plays a short notice for each report. The listener calls Tell,
 * which turns the content on and starts the timeline; OnTick sees that the timeline has ended and
 * turns the content off. The telling flag limits that to a notice in progress.
 */
#include "ui/SaveNoticeView.h"

#include "engine/core/Preferences.h"
#include "engine/scene/Object.h"

namespace game {

void SaveNoticeView::OnCreated() {
    GuiView::OnCreated();
    SetContentActive(false);
    if (listener != 0) return;
    // Through a weak handle: the preferences outlive every scene.
    engine::Ref<SaveNoticeView> self = this;
    listener = engine::Preferences::Instance().SaveFailed.Add([self](const std::string&) {
        if (SaveNoticeView* view = self.Get()) view->Tell();
    });
}

void SaveNoticeView::OnDestroyed() {
    engine::Preferences::Instance().SaveFailed.Remove(listener);
    // Back to zero, so that a later OnCreated registers again instead of returning early.
    listener = 0;
}

void SaveNoticeView::Tell() {
    telling = true;
    SetContentActive(true);
    // Stopping first makes a report during a running notice start it over.
    StopSingle(NoticeSequence);
    PlaySingle(NoticeSequence);
}

void SaveNoticeView::OnTick() {
    GuiView::OnTick();
    if (telling && !IsPlayingSingle(NoticeSequence)) {
        telling = false;
        SetContentActive(false);
    }
}

void SaveNoticeView::SetContentActive(bool value) {
    for (const auto& child : ContentChildren()) {
        if (engine::Object* o = child.Get()) o->SetActive(value);
    }
}

}  // namespace game
