#pragma once
// The pause button of a run. During a run it also takes the back request when no focused view does.

#include "ui/GuiButton.h"
#include "ui/GuiView.h"

namespace game {

class PauseButtonView : public GuiView {
public:
    engine::Ref<GuiButton> PauseButton;

    void OnStarted() override;
    // Stops the game time and shows the pause menu with the missions.
    void OnPause();
    bool HandlesMenuButton() override { return Visible(); }
    bool OnMenuButton() override;
};

}  // namespace game
