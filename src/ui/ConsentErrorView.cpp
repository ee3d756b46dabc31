/*
 * Shows a message with two buttons and keeps the privacy button's state in a flag, so that it can
 * be set at any time.
 */
#include "ui/ConsentErrorView.h"

#include "engine/scene/Object.h"
#include "services/ServicesHost.h"
#include "ui/Gui.h"

namespace game {

void ConsentErrorView::OnStarted() {
    GuiView::OnStarted();
    if (GuiButton* b = OKButton.Get()) b->Click = [this] { HideAnimated(); };
    if (GuiButton* b = PrivacyButton.Get()) {
        b->Click = [] {
            // Looked up at the click, not at the start, so a handler set later still works; an
            // empty one is skipped.
            if (const auto& open = ServicesHost::Instance().Ads.OpenPrivacyOptions) open();
        };
    }
    // Applies whatever was set before the start, or the default of false.
    SetPrivacyButtonInteractable(privacyInteractable);
}

void ConsentErrorView::ShowMessage(const std::string& message) {
    if (LocalizedText* text = MessageText.Get()) text->SetText(message);
    // A popup already open only changes its text; one that is closing is shown again.
    if (!Visible() || Hiding()) ShowAnimated();
    if (GuiButton* b = OKButton.Get(); b && Gui::HasInstance()) Gui::Instance().UpdateFocus(b, true);
}

void ConsentErrorView::SetPrivacyButtonInteractable(bool interactable) {
    privacyInteractable = interactable;
    if (GuiButton* b = PrivacyButton.Get()) {
        b->SetTouchEnabled(interactable);
    }
}

bool ConsentErrorView::OnMenuButton() {
    return ClickOnBack(OKButton.Get());
}

}  // namespace game
