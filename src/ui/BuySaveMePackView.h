#pragma once
// The heart-pack dialog of the save-me offer: the player is short of hearts, and the packs that cover
// the shortfall (or the largest one, when none does) are offered for sale. It closes when a purchase
// brings the hearts up to the price, or when the player cancels; a purchase that still leaves them
// short keeps it open with the new shortfall. While a purchase is under way nothing else is taken.

#include <array>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "progression/SaveMePack.h"
#include "ui/GuiButton.h"
#include "ui/GuiView.h"
#include "ui/LocalizedText.h"
#include "ui/SaveMePackButton.h"

namespace game {

class BuySaveMePackView : public GuiView {
public:
    enum class ActionType : int { Wait = 0, WaitBuy = 1, Cancel = 2, Buy = 3 };
    static constexpr int ButtonCount = 3;

    // Its scene text holds "{missing}".
    engine::Ref<LocalizedText> Body;
    engine::Ref<GuiButton> CancelButton;
    std::array<engine::Ref<SaveMePackButton>, ButtonCount> PackButtons;
    // The packs offered this time.
    std::vector<SaveMePack> Packs;

    // Runs the dialog to its end. With no pack to offer at all it ends at once without showing.
    engine::Routine ShowRoutine();
    void ResetButtons();
    void UpdateBodyText();
    ActionType Action() const { return action; }

    // The packs of list (smallest first) that cover the shortfall, else the largest alone.
    static std::vector<SaveMePack> PacksFor(int shortfall, const std::vector<SaveMePack>& list);

    bool OnMenuButton() override;
    bool HandlesMenuButton() override { return Visible(); }

private:
    void OnPackClick(int button);
    void OnCancel();

    ActionType action = ActionType::Wait;
    // Numbers the purchases, so that the answer to an old one changes nothing here.
    int purchase = 0;
};

}  // namespace game
