#pragma once
// The daily tasks screen, opened from the title screen: the rows of DailyTaskManager, fresh at every
// showing, a back button and the prize button. Claiming the prize with every row completed marks it
// collected for the window; the prize button opens the promo-code screen.

#include "ui/GuiButton.h"
#include "ui/GuiView.h"

namespace game {

class DailyTaskManager;

class DailyTasksView : public GuiView {
public:
    engine::Ref<GuiButton> Back;
    engine::Ref<GuiButton> GetPrizeButton;
    engine::Ref<game::DailyTaskManager> DailyTaskManager;
    // Where the back button stands beside the prize button; alone, it stands in the middle.
    float BackWithPrizeX = 0;

    void OnStarted() override;
    void Show() override;
    void HideAnimated() override;
    bool OnMenuButton() override;
    bool HandlesMenuButton() override { return Visible(); }

    void ClaimPrize();
};

}  // namespace game
