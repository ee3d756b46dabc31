/*
 * Wires the answers of the reset question and moves the focus in on opening and out on closing.
 */
#include "ui/ConfirmResetView.h"

#include "game/SaveGame.h"
#include "ui/Gui.h"
#include "ui/GuiHost.h"
#include "ui/GuiViews.h"
#include "ui/SettingsView.h"

namespace game {

void ConfirmResetView::OnStarted() {
    GuiView::OnStarted();
    if (GuiButton* b = YesButton.Get())
        b->Click = [] {
            // The save is cleared before the restart is requested, so the restarted game does not
            // begin from the old progress.
            SaveGame::ClearSaveGame();
            if (Gui::HasInstance()) Gui::Instance().HideAll();
            GuiHost::Do(&GuiHost::Restart);
        };
    if (GuiButton* b = NoButton.Get()) b->Click = [this] { HideAnimated(); };
}

void ConfirmResetView::ShowAnimated() {
    GuiView::ShowAnimated();
    if (GuiButton* b = NoButton.Get(); b && Gui::HasInstance()) Gui::Instance().UpdateFocus(b, true);
}

void ConfirmResetView::HideAnimated() {
    GuiView::HideAnimated();
    // Without a ready GUI or a settings view the popup still closes; only the focus move is
    // skipped.
    if (!Gui::HasInstance() || !Gui::Instance().Ready() || !Gui::Views || !Gui::Views->SettingsView) return;
    if (GuiButton* reset = Gui::Views->SettingsView->Reset.Get()) Gui::Instance().UpdateFocus(reset, true);
}

bool ConfirmResetView::OnMenuButton() {
    return ClickOnBack(NoButton.Get());
}

}  // namespace game
