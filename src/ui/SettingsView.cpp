/*
 * Connects the settings screen's controls to the saved game and to the service hooks. OnStarted
 * installs the handlers, while Show brings switches, texts and the hidden reset up to date at each
 * opening. The service hooks may be missing, so they are tested at the moment of the press, not at
 * the start. Replies from the services come back through weak handles and refresh the sign-in
 * text. HideAnimated hands the focus to the screen underneath.
 */
#include "ui/SettingsView.h"

#include <limits>

#include "engine/scene/Object.h"
#include "engine/text/Localization.h"
#include "game/SaveGame.h"
#include "services/ServicesHost.h"
#include "ui/ConfirmResetView.h"
#include "ui/GameCenterDisabledView.h"
#include "ui/Gui.h"
#include "ui/GuiHost.h"
#include "ui/GuiViews.h"
#include "ui/PauseView.h"
#include "ui/StartView.h"
#include "ui/WarningDialog.h"

namespace game {

namespace {

const ServicesHost::GameServices& Games() {
    return ServicesHost::Instance().Games;
}

void UpdateMusicAndSFX() {
    GuiHost::Do(&GuiHost::UpdateMusicAndSFX);
}

// Without game services the player is told so instead of a button that does nothing.
void ShowServicesOff() {
    if (Gui::Views && Gui::Views->GameCenterDisabled) Gui::Views->GameCenterDisabled->ShowAnimated();
}

}  // namespace

void SettingsView::OnStarted() {
    GuiView::OnStarted();
    if (GuiButton* b = Back.Get()) b->Click = [this] { HideAnimated(); };
    // The services may reply after the screen is gone; the weak handle then turns the refresh into
    // nothing.
    engine::Ref<SettingsView> self = this;
    auto refresh = [self] {
        if (self) self->UpdateGameServicesTexts();
    };
    if (GuiButton* b = Leaderboards.Get())
        b->Click = [refresh] {
            if (Games().ShowLeaderboard)
                Games().ShowLeaderboard(refresh);
            else
                ShowServicesOff();
        };
    if (GuiButton* b = Achievements.Get())
        b->Click = [refresh] {
            if (Games().ShowAchievements)
                Games().ShowAchievements(refresh);
            else
                ShowServicesOff();
        };
    if (GuiButton* b = RestorePurchases.Get())
        b->Click = [] {
            if (ServicesHost::Instance().Purchases.RestorePurchases)
                ServicesHost::Instance().Purchases.RestorePurchases();
        };
    if (GuiButton* b = GooglePlay.Get()) b->Click = [this] { OnGooglePlay(); };
    if (GuiButton* b = Reset.Get())
        b->Click = [] {
            if (Gui::Views && Gui::Views->ConfirmReset) Gui::Views->ConfirmReset->ShowAnimated();
        };
    if (GuiButton* b = HiddenButton.Get()) b->Click = [this] { OnHiddenButton(); };
    // Platform decides these two containers once: Google Play on Android and Android TV, restoring
    // purchases on iOS and Apple TV.
    if (engine::Object* o = GooglePlayContainer.Get()) o->SetActive(Gui::Android || Gui::AndroidTV);
    if (engine::Object* o = RestorePurchasesContainer.Get()) o->SetActive(Gui::AppleTV || Gui::iOS);

    SaveGame& save = SaveGame::Instance();
    if (GuiToggle* t = Music.Get()) {
        t->SetToggle(save.Music());
        t->Click = [this] { OnMusic(); };
    }
    if (GuiToggle* t = SFX.Get()) {
        t->SetToggle(save.SFX());
        t->Click = [this] { OnSFX(); };
    }
}

// The handler flips the switch itself and saves the state the switch then has. The host's hook is
// given no value, so the new setting is saved before it is called.
void SettingsView::OnMusic() {
    GuiToggle* t = Music.Get();
    if (!t) return;
    t->SetToggle(!t->Toggle);
    SaveGame::Instance().SetMusic(t->Toggle);
    UpdateMusicAndSFX();
}

void SettingsView::OnSFX() {
    GuiToggle* t = SFX.Get();
    if (!t) return;
    t->SetToggle(!t->Toggle);
    SaveGame::Instance().SetSFX(t->Toggle);
    UpdateMusicAndSFX();
}

// One button serves both directions. Signed in, it signs out and refreshes the text at once;
// otherwise it starts the sign-in, and the text follows when the reply comes. If the sign-in hook
// is missing, the player gets the services-off note.
void SettingsView::OnGooglePlay() {
    if (Games().LoggedIn && Games().LoggedIn()) {
        if (Games().Logout) Games().Logout();
        UpdateGameServicesTexts();
        return;
    }
    if (!Games().LoadGooglePlayServices) {
        ShowServicesOff();
        return;
    }
    engine::Ref<SettingsView> self = this;
    Games().LoadGooglePlayServices(true, [self] {
        if (self) self->UpdateGameServicesTexts();
    });
}

void SettingsView::OnHiddenButton() {
    // The count from before this press is compared: presses 1 to 15 see 0 to 14 and do nothing,
    // and press 16 sees 15 and reveals the reset. The count stops at the largest value, because
    // going past it would overflow.
    const std::int32_t before = hiddenCount;
    if (hiddenCount < std::numeric_limits<std::int32_t>::max()) ++hiddenCount;
    if (before >= HiddenPresses) {
        if (engine::Object* o = ResetContainer.Get()) o->SetActive(true);
    }
}

// A text that is off, itself or through a parent, is left as it is; the next Show tries again. A
// missing LoggedIn hook counts as signed out.
void SettingsView::UpdateGameServicesTexts() {
    LocalizedText* text = GooglePlayText.Get();
    if (!text || !text->Owner().ActiveInHierarchy()) return;
    const bool signedIn = Games().LoggedIn && Games().LoggedIn();
    text->SetText(engine::Localization::Instance().GetTranslation(signedIn ? "Logout" : "Login"));
}

void SettingsView::Show() {
    GuiView::Show();
    if (GuiButton* b = Leaderboards.Get(); b && Gui::HasInstance()) Gui::Instance().UpdateFocus(b, true);
    UpdateGameServicesTexts();
    // Each opening hides the reset again and starts the count from zero, so presses from an
    // earlier visit do not add up.
    if (engine::Object* o = ResetContainer.Get()) o->SetActive(false);
    hiddenCount = 0;
    // The saved settings may have changed since the start (a reset): the switches follow them.
    SaveGame& save = SaveGame::Instance();
    if (GuiToggle* t = Music.Get()) t->SetToggle(save.Music());
    if (GuiToggle* t = SFX.Get()) t->SetToggle(save.SFX());
}

// The focus goes to the options button of the screen that is visible. The pause screen is asked
// first and wins if both are visible; with neither, the focus is left alone.
void SettingsView::HideAnimated() {
    GuiView::HideAnimated();
    if (!Gui::HasInstance() || !Gui::Instance().Ready() || !Gui::Views) return;
    const PauseView* pause = Gui::Views->PauseView.Get();
    const StartView* start = Gui::Views->StartView.Get();
    GuiButton* target = nullptr;
    if (pause && pause->Visible()) {
        target = pause->Options.Get();
    } else if (start && start->Visible()) {
        target = start->OptionsButton.Get();
    }
    if (target) Gui::Instance().UpdateFocus(target, true);
}

void SettingsView::OnTick() {
    GuiView::OnTick();
    WarningDialog::GiveWay(*this, WasVisible);
}

bool SettingsView::OnMenuButton() {
    return ClickOnBack(Back.Get());
}

}  // namespace game
