#pragma once
// The settings screen: music and sound switches, the game services (leaderboard, achievements,
// sign-in), restoring purchases, and a reset of the saved game behind a hidden button. It steps aside
// while the service dialog is open and comes back when the dialog closes.

#include <cstdint>
#include <functional>

#include "ui/GuiButton.h"
#include "ui/GuiToggle.h"
#include "ui/GuiView.h"
#include "ui/LocalizedText.h"

namespace game {

class SettingsView : public GuiView {
public:
    // The hidden button reveals the reset after this many presses (the next press reveals it).
    static constexpr int HiddenPresses = 15;

    engine::Ref<GuiButton> Leaderboards;
    engine::Ref<GuiButton> Achievements;
    engine::Ref<GuiButton> RestorePurchases;
    engine::Ref<GuiButton> GooglePlay;
    engine::Ref<GuiButton> Reset;
    engine::Ref<GuiButton> Back;
    engine::Ref<GuiToggle> Music;
    engine::Ref<GuiToggle> SFX;
    engine::Ref<engine::Object> GooglePlayContainer;
    engine::Ref<engine::Object> RestorePurchasesContainer;
    engine::Ref<LocalizedText> GooglePlayText;
    engine::Ref<engine::Object> ResetContainer;
    engine::Ref<GuiButton> HiddenButton;
    std::int32_t hiddenCount = 0;
    bool WasVisible = false;

    void OnStarted() override;
    void OnTick() override;
    void Show() override;
    void HideAnimated() override;
    bool HandlesMenuButton() override { return Visible(); }
    bool OnMenuButton() override;

    // "Logout" while signed in to the game services, else "Login".
    void UpdateGameServicesTexts();

private:
    void OnMusic();
    void OnSFX();
    void OnGooglePlay();
    void OnHiddenButton();
};

}  // namespace game
