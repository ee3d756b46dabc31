#pragma once
// The confirmation of a reset of the saved game. Yes wipes the save, hides every screen and restarts
// the game from nothing; no, or a back request, closes it.

#include "ui/GuiButton.h"
#include "ui/GuiView.h"

namespace game {

class ConfirmResetView : public GuiView {
public:
    engine::Ref<GuiButton> YesButton;
    engine::Ref<GuiButton> NoButton;

    void OnStarted() override;
    void ShowAnimated() override;
    // Gives the focus back to the settings' reset button.
    void HideAnimated() override;
    bool HandlesMenuButton() override { return Visible(); }
    bool OnMenuButton() override;
};

}  // namespace game
