/*
 * Turns a click or a back request into a pause: the in-run buttons go, the menu and the missions
 * appear, and game time stops before the sound is updated.
 */
#include "ui/PauseButtonView.h"

#include "game/GameTime.h"
#include "ui/Gui.h"
#include "ui/GuiHost.h"
#include "ui/GuiViews.h"
#include "ui/MissionsView.h"
#include "ui/PauseView.h"

namespace game {

void PauseButtonView::OnStarted() {
    GuiView::OnStarted();
    if (GuiButton* button = PauseButton.Get()) button->Click = [this] { OnPause(); };
}

void PauseButtonView::OnPause() {
    GuiHost::Do(&GuiHost::HideInGameButtons);
    if (Gui::Views) {
        if (PauseView* pause = Gui::Views->PauseView.Get()) pause->ShowAnimated();
        if (MissionsView* missions = Gui::Views->MissionsView.Get()) missions->ShowAnimated();
    }
    GameTime::Pause();
    GuiHost::Do(&GuiHost::UpdateMusicAndSFX);
}

bool PauseButtonView::OnMenuButton() {
    // A hidden or departing button doesn't pause again, yet the request still counts as handled.
    if (Visible() && !Hiding()) OnPause();
    return true;
}

}  // namespace game
