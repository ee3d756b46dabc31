/*
 * Refreshes the task rows, records the prize and leads on to the promo-code screen. Show lays out
 * the buttons by whether that screen exists, and ClaimPrize opens it. The focus goes to the back
 * button on showing and returns to the title screen's button on closing.
 */
#include "ui/DailyTasksView.h"

#include "engine/scene/Object.h"
#include "game/SaveGame.h"
#include "progression/DailyTaskManager.h"
#include "ui/Gui.h"
#include "ui/GuiViews.h"
#include "ui/PromocodeView.h"
#include "ui/StartView.h"

namespace game {

void DailyTasksView::OnStarted() {
    GuiView::OnStarted();
    if (GuiButton* b = Back.Get()) b->Click = [this] { HideAnimated(); };
    if (GuiButton* b = GetPrizeButton.Get()) b->Click = [this] { ClaimPrize(); };
}

void DailyTasksView::ClaimPrize() {
    if (game::DailyTaskManager* tasks = DailyTaskManager.Get()) {
        // The rows are brought up to date before AllCompleted is asked, and once more after the
        // prize is marked.
        tasks->UpdateDailyTaskText();
        if (tasks->AllCompleted() && !SaveGame::Instance().DailyPrizeCollected()) {
            SaveGame& save = SaveGame::Instance();
            // Marked and saved before the promo-code screen opens, so a second click finds the
            // prize already collected.
            save.SetDailyPrizeCollected(true);
            save.Save();
            tasks->UpdateDailyTaskText();
        }
    }
    // Opens whether or not a prize was marked just now.
    if (GuiView* promo = Gui::Views ? Gui::Views->PromocodeUI.Get() : nullptr) promo->ShowAnimated();
}

void DailyTasksView::Show() {
    GuiView::Show();
    if (game::DailyTaskManager* tasks = DailyTaskManager.Get()) tasks->UpdateDailyTaskText();
    // The prize button opens the promo-code screen: without one it stays off.
    const bool prizeShown = Gui::Views && Gui::Views->PromocodeUI;
    if (GuiButton* prize = GetPrizeButton.Get()) prize->Owner().SetActive(prizeShown);
    if (GuiButton* back = Back.Get()) {
        engine::Vector3 at = back->Owner().LocalPosition();
        // Set at each showing, because the prize button may have come or gone since the last one.
        at.x = prizeShown ? BackWithPrizeX : 0;
        back->Owner().SetLocalPosition(at);
    }
    // The focus comes here, so the back request and the keys reach the screen.
    if (GuiButton* back = Back.Get(); back && Gui::HasInstance()) Gui::Instance().UpdateFocus(back, true);
}

void DailyTasksView::HideAnimated() {
    GuiView::HideAnimated();
    if (!Gui::HasInstance() || !Gui::Instance().Ready() || !Gui::Views || !Gui::Views->StartView) return;
    if (GuiButton* button = Gui::Views->StartView->DailyTasksButton.Get())
        Gui::Instance().UpdateFocus(button, true);
}

bool DailyTasksView::OnMenuButton() {
    return ClickOnBack(Back.Get());
}

}  // namespace game
