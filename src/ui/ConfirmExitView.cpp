/*
 * Turns the two buttons into answers and sends a back request through the No button, so both ways
 * of declining share one path.
 */
#include "ui/ConfirmExitView.h"

#include "engine/loop/Engine.h"
#include "game/SaveGame.h"
#include "ui/Gui.h"

namespace game {

void ConfirmExitView::OnStarted() {
    GuiView::OnStarted();
    if (GuiButton* b = YesButton.Get())
        b->Click = [this] {
            if (Gui::Android) engine::Engine::Current().RequestQuit();
            HideAnimated();
        };
    if (GuiButton* b = NoButton.Get()) b->Click = [this] { HideAnimated(); };
}

void ConfirmExitView::ShowAnimated() {
    GuiView::ShowAnimated();
    // With the focus on No, a submit pressed straight away closes the popup instead of leaving the
    // game.
    if (GuiButton* b = NoButton.Get(); b && Gui::HasInstance()) Gui::Instance().UpdateFocus(b, true);
    SaveGame::Instance().Save();
}

bool ConfirmExitView::OnMenuButton() {
    return ClickOnBack(NoButton.Get());
}

}  // namespace game
