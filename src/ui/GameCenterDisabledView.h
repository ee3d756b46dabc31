#pragma once
// The notice that the game services are not available, with a button back.

#include "ui/GuiButton.h"
#include "ui/GuiView.h"

namespace game {

class GameCenterDisabledView : public GuiView {
public:
    engine::Ref<GuiButton> BackButton;

    void OnStarted() override;
    void ShowAnimated() override;
    bool HandlesMenuButton() override { return Visible(); }
    bool OnMenuButton() override;
};

}  // namespace game
