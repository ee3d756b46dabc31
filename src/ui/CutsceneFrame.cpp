/*
 * Uses the hint's own active state as the memory between taps, so there is no separate flag to
 * keep in step. Button clicks and back requests both end in Tap, while SkipRoutine takes the hint
 * away in time.
 */
#include "ui/CutsceneFrame.h"

#include "engine/scene/Object.h"
#include "ui/Gui.h"
#include "ui/GuiButton.h"

namespace game {

void CutsceneFrame::OnStarted() {
    GuiView::OnStarted();
    if (engine::Object* hint = SkipText.Get()) hint->SetActive(false);
    if (GuiButton* button = SkipButton.Get()) button->Click = [this] { Tap(); };
}

void CutsceneFrame::Show() {
    GuiView::Show();
    if (Gui::HasInstance()) Gui::Instance().UpdateFocus(SkipButton.Get(), true);
}

bool CutsceneFrame::OnMenuButton() {
    if (GuiButton* button = SkipButton.Get(); button && button->Click) button->Click();
    return true;
}

// Without a hint object this is false at every tap, so skipping depends on SkipText being set.
bool CutsceneFrame::HintShown() const {
    const engine::Object* hint = SkipText.Get();
    return hint && hint->ActiveSelf();
}

void CutsceneFrame::Tap() {
    if (!HintShown()) {
        skipRoutine = StartRoutine(SkipRoutine());
        return;
    }
    // A timer left running would cut short a hint shown by a later tap.
    if (skipRoutine.IsRunning()) skipRoutine.Stop();
    if (engine::Object* hint = SkipText.Get()) hint->SetActive(false);
    if (OnSkip) OnSkip();
}

engine::Routine CutsceneFrame::SkipRoutine() {
    if (engine::Object* hint = SkipText.Get()) hint->SetActive(true);
    co_await engine::WaitForSeconds(SkipWaitTime);
    if (engine::Object* hint = SkipText.Get()) hint->SetActive(false);
}

}  // namespace game
