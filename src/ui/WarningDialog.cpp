/*
 * Runs a modal dialog whose OK button changes its meaning with the situation, together with the
 * button itself. OnStarted settles on the no-internet notice, the ban, the warning or a hidden
 * dialog, and each shown state installs its own OK action. Every frame the button turns raw input
 * into Press and Release, and a Release that counts as a click runs the installed action. Other
 * screens call GiveWay from their own frame step to step aside and return.
 */
#include "ui/WarningDialog.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/Bounds.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "game/SaveGame.h"
#include "services/AdManager.h"
#include "services/ServicesHost.h"
#include "ui/Gui.h"
#include "ui/GuiViews.h"

namespace game {

// DialogButton.

bool DialogButton::Contains(const engine::Vector3& screenPoint) const {
    const auto* collider = GetComponent<engine::Collider2D>();
    const engine::Camera* camera = Gui::HasInstance() ? Gui::Instance().GuiCamera.Get() : nullptr;
    if (!collider || !collider->Enabled() || !camera) return false;
    // Only the ray's origin is compared, in x and y, so the test relies on a GUI camera that looks
    // straight along z without perspective.
    const engine::Vector3 at = camera->ScreenPointToRay(screenPoint).Origin;
    const engine::Bounds box = collider->GetBounds();
    return at.x >= box.Min().x && at.x <= box.Max().x && at.y >= box.Min().y && at.y <= box.Max().y;
}

void DialogButton::OnTick() {
    const engine::Input& input = engine::Input::Current();
    if (input.TouchCount() > 0) {
        for (const engine::Touch& touch : input.Touches()) {
            const engine::Vector3 p{touch.Position.x, touch.Position.y, 0};
            // The finger that began the press owns it: a second finger can neither start another
            // press nor end this one.
            const bool mine = pressedBy == PressSource::Touch && finger == touch.FingerId;
            if (touch.Phase == engine::TouchPhase::Began && !Pressed() && Contains(p)) {
                Press(PressSource::Touch, touch.FingerId);
            } else if (touch.Phase == engine::TouchPhase::Ended && mine) {
                Release(Contains(p));
            } else if (touch.Phase == engine::TouchPhase::Canceled && mine) {
                Release(false);
            }
            // A click may have closed the dialog: nothing more reaches the button this frame.
            if (!Owner().ActiveInHierarchy()) return;
        }
    } else {
        const engine::Vector2 m = input.MousePosition();
        const engine::Vector3 pointer{m.x, m.y, 0};
        if (input.GetMouseButtonDown(engine::MouseButton::Left) && !Pressed() && Contains(pointer)) {
            // The held state is checked besides the up event because frames with touches skip this
            // branch; a mouse button let go during such a frame still ends its press here.
            Press(PressSource::Mouse);
        } else if (pressedBy == PressSource::Mouse && (input.GetMouseButtonUp(engine::MouseButton::Left) ||
                                                       !input.GetMouseButton(engine::MouseButton::Left))) {
            Release(Contains(pointer));
        }
        if (!Owner().ActiveInHierarchy()) return;
    }

    const engine::ControllerPlayer& player = engine::InputSystem::Get().Controllers().SystemPlayer();
    const bool submitDown = input.GetKeyDown(engine::KeyCode::Space) ||
                            input.GetKeyDown(engine::KeyCode::Return) || player.GetButtonDown(SubmitAction);
    const bool submitUp = input.GetKeyUp(engine::KeyCode::Space) || input.GetKeyUp(engine::KeyCode::Return) ||
                          player.GetButtonUp(SubmitAction);
    // A submit click needs its key to go down here first, so a key already held when the dialog
    // opens does nothing on release. There is no pointer to test, hence the plain true.
    if (submitDown && !Pressed()) Press(PressSource::Submit);
    if (submitUp && pressedBy == PressSource::Submit) Release(true);
}

void DialogButton::OnDeactivated() {
    // A press that the closing dialog cut short clicks nothing.
    if (Pressed()) Release(false);
}

void DialogButton::Press(PressSource source, long long fingerId) {
    pressedBy = source;
    finger = fingerId;
    // Callers make sure that no press is under way: a second Press would store the shrunken scale
    // as the resting one, so a button of scale 1 would come back at 0.95.
    restScale = Owner().LocalScale();
    Owner().SetLocalScale(restScale * PressedScale);
}

void DialogButton::Release(bool click) {
    // The press is cleared and the scale restored before the action runs, since the action may
    // hide the dialog and OnDeactivated must then find nothing left to release.
    pressedBy = PressSource::None;
    Owner().SetLocalScale(restScale);
    if (!click || !Click) return;
    // The action may replace itself.
    std::function<void()> action = Click;
    action();
}

// WarningDialog.

void WarningDialog::GiveWay(GuiView& screen, bool& wasVisible, bool animated) {
    // A missing dialog counts as a closed one, so a screen that gave way returns even if the
    // dialog is gone. The caller has to keep one wasVisible per screen from frame to frame.
    const WarningDialog* dialog = Gui::Views ? Gui::Views->WarningDialog.Get() : nullptr;
    if (dialog && dialog->IsOpened()) {
        if (screen.Visible()) {
            wasVisible = true;
            animated ? screen.HideAnimated() : screen.Hide();
        }
    } else if (wasVisible) {
        wasVisible = false;
        animated ? screen.ShowAnimated() : screen.Show();
    }
}

bool WarningDialog::IsNoInternet() {
    return ServicesHost::Instance().InternetMissing();
}

void WarningDialog::OnStarted() {
    GuiView::OnStarted();
    if (IsNoInternet()) {
        // The notice keeps the texts the scene gave it; nothing can be played without a connection.
        Show();
        // The action holds a reference that it tests when clicked, rather than a bare this,
        // because the button can outlive the dialog.
        engine::Ref<WarningDialog> self = this;
        SetOKAction([self] {
            if (self) self->QuitGame();
        });
        return;
    }
    SaveGame& save = SaveGame::Instance();
    if (save.AdBlocked()) {
        ShowBanAd();
    } else if (save.AdClickCount() == AdManager::AdClickedToWarn) {
        ShowWarningBeforeBanAd();
    } else {
        Hide();
    }
}

void WarningDialog::ShowBanAd() {
    if (!SaveGame::Instance().AdBlocked()) return;
    Show();
    if (const auto& ads = ServicesHost::Instance().Ads; ads.RemoveAds) ads.RemoveAds();
    SetMessage("AdBlockedTitle", "AdBlockedText");
    engine::Ref<WarningDialog> self = this;
    SetOKAction([self] {
        if (self) self->QuitGame();
    });
}

void WarningDialog::ShowWarningBeforeBanAd() {
    if (SaveGame::Instance().AdBlocked()) return;
    Show();
    if (const auto& ads = ServicesHost::Instance().Ads; ads.RemoveAds) ads.RemoveAds();
    SetMessage("AdWarningTitle", "AdWarningText");
    engine::Ref<WarningDialog> self = this;
    SetOKAction([self] {
        // Consent and the ads start over.
        const ServicesHost::Advertising& ads = ServicesHost::Instance().Ads;
        // These calls do not depend on the dialog, so the ads restart even if it has been
        // destroyed; only the hiding needs it.
        if (ads.SetInitialized) ads.SetInitialized(false);
        if (ads.Init) ads.Init();
        if (self) self->Hide();
    });
}

void WarningDialog::QuitGame() {
    engine::Engine::Current().RequestQuit();
}

void WarningDialog::SetMessage(const char* titleTerm, const char* textTerm) {
    Localize* title = MessageTitle.Get();
    Localize* text = MessageText.Get();
    if (title) title->SetTerm(titleTerm);
    if (text) {
        text->SetTerm(textTerm);
        // The parameters have to be in place before the texts are switched off and on below.
        text->SetParameter("CLICKS", std::to_string(SaveGame::Instance().AdClickCount()));
        text->SetParameter("BLOCKDURATION", std::to_string(AdManager::AdBlockDurationHours));
    }
    // Off and on again, so both texts pick up their new terms.
    for (Localize* part : {title, text}) {
        if (!part) continue;
        part->Owner().SetActive(false);
        part->Owner().SetActive(true);
    }
}

void WarningDialog::SetOKAction(std::function<void()> action) {
    // The new action replaces the earlier one, so when the ban follows an open warning, OK changes
    // from restarting the ads to quitting.
    if (DialogButton* ok = OKButton.Get()) ok->Click = std::move(action);
}

}  // namespace game
