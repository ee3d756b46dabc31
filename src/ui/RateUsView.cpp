/*
 * Runs the rating prompt as one routine and carries out its answer. ShowRoutine waits for the
 * world, shows the view and looks at action once a frame until a button's handler writes an answer
 * there; Later, Never or Yes then does the work. ShouldShow reads the saved state, so a never or a
 * yes keeps the prompt from coming back. After a yes the thankyou flag joins two paths, a timer
 * and the return to the game, in ShowThankYouNote.
 */
#include "ui/RateUsView.h"

#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "game/GameVars.h"
#include "game/SaveGame.h"
#include "platform/Application.h"
#include "platform/StorePage.h"
#include "player/Characters.h"
#include "player/GameInput.h"
#include "ui/CharacterPopups.h"
#include "ui/Gui.h"
#include "ui/GuiButton.h"
#include "ui/GuiHost.h"
#include "ui/GuiViews.h"
#include "ui/ThankYouView.h"
#include "world/World.h"

namespace game {

namespace {

bool WorldLoading() {
    return World::HasInstance() && World::Instance().IsLoading();
}

void SetGameInput(bool on) {
    if (GameInput::HasInstance()) GameInput::Instance().SetEnabled(on);
}

}  // namespace

// The disabled mark wins over the date. The date comparison is strict: at the very moment
// scheduled the prompt is not due yet.
bool RateUsView::ShouldShow() {
    SaveGame& save = SaveGame::Instance();
    if (save.RateUsDisabled()) return false;
    const platform::RuntimePlatform p = platform::Application::Platform();
    if (p != platform::RuntimePlatform::IPhonePlayer && p != platform::RuntimePlatform::Android &&
        p != platform::RuntimePlatform::Editor)
        return false;
    if (Characters::OwnedCount() < 2) return false;
    // The default, the largest date, is never earlier: a prompt never scheduled is never due.
    return save.NextRateUsTime() < engine::DateTime::Now();
}

void RateUsView::ResetButtons() {
    for (GuiButton* b : {LaterButton.Get(), NeverButton.Get(), YesButton.Get()}) {
        if (b) b->Click = nullptr;
    }
}

void RateUsView::SetAnswer(GuiButton* button, ActionType answer) {
    if (!button) return;
    button->Click = [this, answer] {
        ResetButtons();
        action = answer;
    };
}

engine::Routine RateUsView::ShowRoutine() {
    while (WorldLoading())
        co_await engine::NextFrame{};
    // Conditions may have changed while the world loaded.
    if (!ShouldShow()) co_return;

    SetGameInput(false);
    GuiHost::Do(&GuiHost::HideInGameButtons);
    Show();
    const engine::Ref<RateUsView> self = this;
    Play(std::string(IntroSequence), [self] {
        RateUsView* view = self.Get();
        if (view && Gui::HasInstance()) Gui::Instance().UpdateFocus(view->YesButton.Get(), true);
    });

    // The member still holds the answer of an earlier run. Without this reset the loop below would
    // end at once and carry out that old answer again.
    action = ActionType::Wait;
    SetAnswer(LaterButton.Get(), ActionType::Later);
    SetAnswer(NeverButton.Get(), ActionType::Never);
    SetAnswer(YesButton.Get(), ActionType::Yes);
    while (action == ActionType::Wait)
        co_await engine::NextFrame{};

    switch (action) {
        case ActionType::Later:
            Later();
            break;
        case ActionType::Never:
            Never();
            break;
        case ActionType::Yes:
            Yes();
            break;
        case ActionType::Wait:
            break;
    }
    // Gives back what was taken before Show: the input and the in-game buttons. An exit added
    // between the two places has to do the same.
    SetGameInput(true);
    GuiHost::Do(&GuiHost::ShowInGameButtons);
}

void RateUsView::Later() {
    if (const GuiHost* host = GuiHost::Find(); host && host->ScheduleRateUs)
        host->ScheduleRateUs(GameVars::TimeBetweenRateUs);
    HideAnimated();
}

void RateUsView::Never() {
    SaveGame::Instance().SetRateUsDisabled(true);
    HideAnimated();
}

// The prompt is disabled before the store page is tried, so it does not return even if the page
// fails to open. Such a failure is logged and the thank-you still follows.
void RateUsView::Yes() {
    SaveGame::Instance().SetRateUsDisabled(true);
    std::string error;
    if (!platform::Application::OpenURL(platform::StorePage::Address(), &error)) engine::Log::Error(error);
    StartRoutine(ThankYou());
}

engine::Routine RateUsView::ThankYou() {
    thankyou = true;
    HideAnimated();
    co_await engine::WaitForSeconds(ThankYouDelay);
    ShowThankYouNote();
}

void RateUsView::OnAppPaused(bool paused) {
    // Back from the store page.
    if (!paused) ShowThankYouNote();
}

// Clearing the flag before showing makes the later of the two callers, the timer or the resume,
// return at the check above. A resume without a yes before it ends there too.
void RateUsView::ShowThankYouNote() {
    if (!thankyou) return;
    thankyou = false;
    if (ThankYouView* note = Gui::Views ? Gui::Views->ThankYou.Get() : nullptr) note->ShowAnimated();
}

bool RateUsView::OnMenuButton() {
    return CharacterPopups::Press(LaterButton.Get());
}

}  // namespace game
