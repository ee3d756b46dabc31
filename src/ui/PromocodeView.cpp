#include "ui/PromocodeView.h"

#include "engine/scene/Object.h"
#include "services/PromoCodeLinkHandler.h"
#include "ui/CodeEntryField.h"
#include "ui/DailyTasksView.h"
#include "ui/Gui.h"
#include "ui/GuiViews.h"
#include "ui/StartView.h"

namespace game {

void PromocodeView::OnStarted() {
    GuiView::OnStarted();
    if (GuiButton* b = Back.Get()) b->Click = [this] { HideAnimated(); };
    if (GuiButton* b = RedeemButton.Get()) b->Click = [this] { Redeem(); };
}

bool PromocodeView::ServiceAvailable() {
    return PromoCodeLinkHandler::HasInstance() && PromoCodeLinkHandler::Instance().Available();
}

void PromocodeView::Show() {
    GuiView::Show();
    const bool available = ServiceAvailable();
    if (engine::Object* entry = Entry.Get()) entry->SetActive(available);
    if (engine::Object* note = Unavailable.Get()) note->SetActive(!available);
    if (CodeEntryField* field = CodeField.Get()) field->Clear();
    // The focus comes here, so Return redeems and the back request closes the screen.
    GuiButton* focus = available ? RedeemButton.Get() : Back.Get();
    if (focus && Gui::HasInstance()) Gui::Instance().UpdateFocus(focus, true);
}

void PromocodeView::Redeem() {
    CodeEntryField* field = CodeField.Get();
    if (!field || field->Code().empty() || !ServiceAvailable()) return;
    PromoCodeLinkHandler::Instance().GetCode(field->Code());
    field->Clear();
}

void PromocodeView::HideAnimated() {
    GuiView::HideAnimated();
    if (!Gui::HasInstance() || !Gui::Instance().Ready() || !Gui::Views) return;
    // Back to the daily tasks screen that opened it while that is still up, so the next back
    // request closes that screen rather than asking to leave the game.
    DailyTasksView* daily = Gui::Views->DailyTasks.Get();
    if (GuiButton* prize = daily && daily->Visible() ? daily->GetPrizeButton.Get() : nullptr) {
        Gui::Instance().UpdateFocus(prize, true);
        return;
    }
    StartView* start = Gui::Views->StartView.Get();
    if (!start || !start->Visible()) return;
    if (GuiButton* button = start->DailyTasksButton.Get()) Gui::Instance().UpdateFocus(button, true);
}

bool PromocodeView::OnMenuButton() {
    return ClickOnBack(Back.Get());
}

}  // namespace game
