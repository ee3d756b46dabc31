/*
 * Closes by its single button, which takes the focus at each animated showing, since Gui looks for
 * a back request's handler from the focused view upwards.
 */
#include "ui/GameCenterDisabledView.h"

#include "ui/Gui.h"

namespace game {

void GameCenterDisabledView::OnStarted() {
    GuiView::OnStarted();
    if (GuiButton* b = BackButton.Get()) b->Click = [this] { HideAnimated(); };
}

void GameCenterDisabledView::ShowAnimated() {
    GuiView::ShowAnimated();
    if (GuiButton* b = BackButton.Get(); b && Gui::HasInstance()) Gui::Instance().UpdateFocus(b, true);
}

bool GameCenterDisabledView::OnMenuButton() {
    return ClickOnBack(BackButton.Get());
}

}  // namespace game
