#pragma once
// The prompt that asks the player to rate the game after a level, with three answers: later (it is
// due again a week on), never, and yes, which opens the game's store page and then shows the
// thank-you note. The prompt is due only on the phones (and in the editor), once the player owns a
// second character and its scheduled time has passed; it waits while the world loads and asks again
// then. Only the first answer counts. While it shows, the game input stays shut.
//
// The thank-you note after a yes shows once: half a second of game time later, or when the game
// comes back from the store page, whichever comes first.

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "ui/GuiView.h"

namespace game {

class GuiButton;

class RateUsView : public GuiView {
public:
    // Game seconds from a yes to the thank-you note when the game has not come back before.
    static constexpr float ThankYouDelay = 0.5f;

    engine::Ref<GuiButton> LaterButton;
    engine::Ref<GuiButton> NeverButton;
    engine::Ref<GuiButton> YesButton;

    static bool ShouldShow();
    // Run on the game object at a level's end when the prompt is due.
    engine::Routine ShowRoutine();
    void Later();
    void Never();
    void Yes();
    engine::Routine ThankYou();
    void OnAppPaused(bool paused) override;
    // No button answers any more.
    void ResetButtons();

    // The back request answers later while the prompt waits; it is taken while the prompt shows.
    bool OnMenuButton() override;
    bool HandlesMenuButton() override { return Visible(); }

    // The thank-you note is still owed after a yes.
    bool ThankYouOwed() const { return thankyou; }

private:
    enum class ActionType : int { Wait = 0, Later = 1, Never = 2, Yes = 3 };

    void SetAnswer(GuiButton* button, ActionType answer);
    void ShowThankYouNote();

    bool thankyou = false;
    ActionType action = ActionType::Wait;
};

}  // namespace game
