#pragma once
// The save-me offer shown when the character dies: continue the run at the death cell by watching a
// rewarded advertisement or by paying hearts, whose price doubles with each continue of the run.
// It shows one button when one way is possible and two when both are, with a 6 s countdown on the
// real clock (neither slow motion nor a change of the wall clock stretches or skips it). Too few
// hearts hand over to the heart-pack dialog, and the payment completes when the hearts then suffice.
//
// The caller learns the outcome through its two callbacks: exactly one of them is invoked, once,
// either before the routine ends or, on the advertisement path, later by the advertising. Whatever
// arrives after that (a late reward, a second press) is ignored.

#include <functional>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "ui/GuiButton.h"
#include "ui/GuiView.h"
#include "ui/LocalizedText.h"
#include "ui/SaveMeButton.h"

namespace engine {
class Renderer;
}

namespace game {

class SaveMeView : public GuiView {
public:
    // The player's choice.
    enum class ActionType : int { Wait = 0, Dismiss = 1, SaveMeWithAd = 2, SaveMe = 3 };
    // The countdown shows its seconds only from this many on.
    static constexpr int CountdownShownFrom = 3;

    // The last seconds of the countdown.
    engine::Ref<LocalizedText> TimerText;
    engine::Ref<GuiButton> DismissButton;
    // The player's hearts, and what shows them when paying with hearts is possible.
    engine::Ref<LocalizedText> SaveMeCoinsText;
    engine::Ref<engine::Object> SaveMeCoinsContainer;
    // Both ways: the advertisement on the left, the hearts on the right. One way: the centre.
    engine::Ref<SaveMeButton> SaveMeLeft;
    engine::Ref<SaveMeButton> SaveMeRight;
    engine::Ref<SaveMeButton> SaveMeCenter;
    // The countdown ring: its material's "_CutVal" is the share of time left.
    engine::Ref<engine::Renderer> Timer;

    // Runs the offer to its end; see the top of this file for the answer.
    engine::Routine ShowRoutine(std::function<void()> onSaved, std::function<void()> onNotSaved);

    // Hearts the next continue of this run costs: 1, 2, 4, 8, 15, 32, 64, ... (as many as an int holds).
    static int SaveMeCost();
    // Enough hearts, or the smallest pack can be bought.
    bool CanSaveWithCoins() const;
    bool CanSaveWithAds() const;
    bool CanSave() const;
    // Clears the buttons' click actions, so that one choice is taken.
    void ResetButtons();
    // The countdown's text for the seconds left: empty above three seconds, else the seconds rounded up.
    static std::string CountdownText(double remaining);

    bool OnMenuButton() override;
    bool HandlesMenuButton() override { return Visible(); }

private:
    void SetTimerFill(float share);
};

}  // namespace game
