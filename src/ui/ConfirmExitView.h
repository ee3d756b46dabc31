#pragma once
// The exit confirmation, shown by a back request that no view takes. Yes leaves the game; no, or
// another back request, closes it.

#include "ui/GuiButton.h"
#include "ui/GuiView.h"

namespace game {

class ConfirmExitView : public GuiView {
public:
    engine::Ref<GuiButton> YesButton;
    engine::Ref<GuiButton> NoButton;

    void OnStarted() override;
    // Also saves the game, in case the player leaves by another way.
    void ShowAnimated() override;
    bool HandlesMenuButton() override { return Visible(); }
    bool OnMenuButton() override;
};

}  // namespace game
