#pragma once
// The promo-code screen, opened from the daily tasks screen's prize button: a line about the codes,
// the code field with its redeem button, and the back button. The redeem button (or Return) hands
// the typed code to the promo-code handler and empties the field; what the code grants arrives with
// the reply, and a failure is only logged. Without a redeem address the screen says that the
// service is not available, in place of the field.

#include "ui/GuiButton.h"
#include "ui/GuiView.h"

namespace engine {
class Animator;
class Object;
}  // namespace engine

namespace game {

class CodeEntryField;

class PromocodeView : public GuiView {
public:
    engine::Ref<GuiButton> Back;
    // A text of the scene's that the code never touches.
    engine::Ref<engine::Object> GooglePlayText;
    // Nothing plays it.
    engine::Ref<engine::Animator> StartAnimationCard;

    engine::Ref<CodeEntryField> CodeField;
    engine::Ref<GuiButton> RedeemButton;
    // The field and its button, or in their place the note that there is no service.
    engine::Ref<engine::Object> Entry;
    engine::Ref<engine::Object> Unavailable;

    void OnStarted() override;
    void Show() override;
    void HideAnimated() override;
    bool OnMenuButton() override;
    bool HandlesMenuButton() override { return Visible(); }

    // The promo-code service is there to redeem codes.
    static bool ServiceAvailable();
    void Redeem();
};

}  // namespace game
