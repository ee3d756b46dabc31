#pragma once
// The consent error popup: what the consent service said when asking for the player's consent
// failed, with the privacy-options button (usable whenever the service says the player has privacy
// options, and after an error) and a button to close it. The advertising manager tries again by
// itself; the popup only tells the player.

#include <string>

#include "ui/GuiButton.h"
#include "ui/GuiView.h"
#include "ui/LocalizedText.h"

namespace game {

class ConsentErrorView : public GuiView {
public:
    engine::Ref<LocalizedText> MessageText;
    engine::Ref<GuiButton> PrivacyButton;
    engine::Ref<GuiButton> OKButton;

    void OnStarted() override;
    // Shows the popup with the service's message.
    void ShowMessage(const std::string& message);
    void SetPrivacyButtonInteractable(bool interactable);
    bool PrivacyButtonInteractable() const { return privacyInteractable; }
    bool HandlesMenuButton() override { return Visible(); }
    bool OnMenuButton() override;

private:
    bool privacyInteractable = false;
};

}  // namespace game
