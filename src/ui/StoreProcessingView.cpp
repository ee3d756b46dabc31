/*
 * Plays an intro and then a wait loop, or an error sequence once ShowError is called. The
 * showingError flag ties these together: it keeps the intro's callback from starting the loop, and
 * it is what lets Back close the overlay.
 */
#include "ui/StoreProcessingView.h"

#include <string>

#include "ui/Gui.h"
#include "ui/GuiViews.h"
#include "ui/SettingsView.h"

namespace game {

void StoreProcessingView::OnStarted() {
    GuiView::OnStarted();
    if (GuiButton* b = BackButton.Get()) b->Click = [this] { Back(); };
}

void StoreProcessingView::ShowAnimated() {
    StopCurrentSequence();
    Show();
    showingError = false;
    // The callback may run after the view is gone, so it holds a Ref it can test rather than a
    // bare this.
    engine::Ref<StoreProcessingView> self = this;
    Play(std::string(IntroSequence), [self] {
        // Only a wait still under way loops on: an error or a hide may have cut the intro short.
        if (self && self->Visible() && !self->Hiding() && !self->showingError) self->Play(WaitLoopSequence);
    });
}

void StoreProcessingView::ShowError() {
    // Set before the sequence is stopped, so an intro callback that runs from here on sees the
    // error and leaves it showing.
    showingError = true;
    StopCurrentSequence();
    Show();
    if (GuiButton* b = BackButton.Get(); b && Gui::HasInstance()) Gui::Instance().UpdateFocus(b, true);
    Play(ErrorSequence);
}

void StoreProcessingView::Back() {
    if (showingError && Visible() && !Hiding()) HideAnimated();
}

void StoreProcessingView::HideAnimated() {
    GuiView::HideAnimated();
    if (!Gui::HasInstance() || !Gui::Instance().Ready() || !Gui::Views) return;
    const SettingsView* settings = Gui::Views->SettingsView.Get();
    if (settings && settings->Visible() && settings->RestorePurchases)
        Gui::Instance().UpdateFocus(settings->RestorePurchases.Get(), true);
}

bool StoreProcessingView::OnMenuButton() {
    return ClickOnBack(BackButton.Get());
}

}  // namespace game
