/*
 * Runs the heart-pack dialog as a coroutine around one state field, action. ShowRoutine picks the
 * packs, wires the buttons and looks at action once a frame, while clicks and store answers only
 * move it on. A pack press goes from Wait to WaitBuy, and the store's answer leads to Buy or back
 * to Wait; cancelling works from Wait alone. The hearts are added in the store's answer itself, so
 * the routine only has to check whether the shortfall is gone.
 */
#include "ui/BuySaveMePackView.h"

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Strings.h"
#include "engine/scene/Object.h"
#include "game/SaveGame.h"
#include "progression/SaveMePacks.h"
#include "services/Purchaser.h"
#include "ui/Gui.h"
#include "ui/SaveMeView.h"

namespace game {

namespace {

// Never negative: a cost of 5 with 3 hearts gives 2, and with 7 hearts gives 0.
int Shortfall() {
    const int cost = SaveMeView::SaveMeCost();
    const int hearts = SaveGame::Instance().SaveMeCoins();
    return hearts >= cost ? 0 : cost - hearts;
}

}  // namespace

// The order of list matters, because its last entry is taken as the largest. With sizes 3, 10 and
// 25 a shortfall of 4 offers 10 and 25, and a shortfall of 30 offers 25 alone. An empty list gives
// an empty result.
std::vector<SaveMePack> BuySaveMePackView::PacksFor(int shortfall, const std::vector<SaveMePack>& list) {
    std::vector<SaveMePack> offered;
    offered.reserve(ButtonCount);
    for (const SaveMePack& pack : list) {
        if (pack.Size >= shortfall) offered.push_back(pack);
    }
    if (offered.empty() && !list.empty()) offered.push_back(list.back());
    return offered;
}

void BuySaveMePackView::ResetButtons() {
    if (GuiButton* cancel = CancelButton.Get()) cancel->Click = nullptr;
    for (const auto& ref : PackButtons) {
        if (SaveMePackButton* button = ref.Get()) button->Click = nullptr;
    }
}

void BuySaveMePackView::UpdateBodyText() {
    // Starts from the scene text each time, since the shown text has lost its placeholder after
    // the first replacement.
    if (LocalizedText* body = Body.Get())
        body->SetText(engine::Strings::Replace(body->SceneText(), "{missing}", std::to_string(Shortfall())));
}

bool BuySaveMePackView::OnMenuButton() {
    return ClickOnBack(CancelButton.Get());
}

void BuySaveMePackView::OnCancel() {
    if (action != ActionType::Wait) return;
    // The handlers go at once, so no further press is taken before the routine sees the new state
    // on a later frame.
    ResetButtons();
    action = ActionType::Cancel;
}

void BuySaveMePackView::OnPackClick(int index) {
    SaveMePackButton* button = PackButtons[static_cast<size_t>(index)].Get();
    // Only Wait lets a press through, which keeps it to one purchase at a time.
    if (!button || !button->Pack || action != ActionType::Wait) return;
    action = ActionType::WaitBuy;
    // A copy, because a new showing clears the button's pack while the store may still be busy.
    const SaveMePack pack = *button->Pack;
    const int id = ++purchase;
    engine::Ref<BuySaveMePackView> self = this;
    // The store answers once; a second answer to the same purchase is dropped.
    auto answered = std::make_shared<bool>(false);
    Purchaser::Instance().BuyProduct(
        pack.ProductId(),
        [self, answered, pack, id] {
            if (*answered) return;
            *answered = true;
            // The hearts are the player's even when the dialog has gone meanwhile.
            SaveGame& save = SaveGame::Instance();
            // Hearts bought are never lost to an overflow.
            save.SetSaveMeCoins(engine::Mathf::SaturatingAdd(save.SaveMeCoins(), pack.Size));
            save.Save();
            BuySaveMePackView* view = self.Get();
            // Both checks are needed. After a new showing action is Wait, so an old answer is
            // ignored even though the number still matches; once purchase 2 is under way, the
            // number keeps the answer to purchase 1 out.
            if (view && view->purchase == id && view->action == ActionType::WaitBuy)
                view->action = ActionType::Buy;
        },
        [self, answered, id] {
            if (*answered) return;
            *answered = true;
            BuySaveMePackView* view = self.Get();
            if (view && view->purchase == id && view->action == ActionType::WaitBuy)
                view->action = ActionType::Wait;
        });
}

engine::Routine BuySaveMePackView::ShowRoutine() {
    Packs = PacksFor(Shortfall(), SaveMePacks::List());
    // Nothing to sell: the offer goes on as if the player had cancelled.
    if (Packs.empty()) co_return;

    action = ActionType::Wait;
    for (int i = 0; i < ButtonCount; ++i) {
        SaveMePackButton* button = PackButtons[static_cast<size_t>(i)].Get();
        if (!button) continue;
        button->Owner().SetActive(true);
        // Clears what an earlier showing left, so a button that gets no pack now is turned away in
        // OnPackClick.
        button->Pack.reset();
        button->Click = [this, i] { OnPackClick(i); };
    }

    // One pack in the middle, two in the middle and on the right, three across.
    const size_t count = Packs.size();
    auto show = [this](int index, const SaveMePack* pack) {
        SaveMePackButton* button = PackButtons[static_cast<size_t>(index)].Get();
        if (!button) return;
        if (pack) {
            button->Setup(*pack);
        } else {
            button->Owner().SetActive(false);
        }
    };
    if (count == 1) {
        show(0, nullptr);
        show(1, &Packs[0]);
        show(2, nullptr);
    } else if (count == 2) {
        show(0, nullptr);
        show(1, &Packs[0]);
        show(2, &Packs[1]);
    } else {
        // With more than three packs the first three are shown, which are the smallest that cover
        // the shortfall.
        show(0, &Packs[0]);
        show(1, &Packs[1]);
        show(2, &Packs[2]);
    }

    UpdateBodyText();
    ShowAnimated();
    if (Gui::HasInstance()) {
        // The left button is off when there are fewer than three packs, so the middle one takes
        // the focus.
        if (SaveMePackButton* focus = PackButtons[count < 3 ? 1 : 0].Get())
            Gui::Instance().UpdateFocus(focus, true);
    }
    if (GuiButton* cancel = CancelButton.Get()) cancel->Click = [this] { OnCancel(); };

    while (true) {
        if (action == ActionType::Buy) {
            // Read afresh from the save, which the store's answer has already changed. At a cost
            // of 5, one heart plus a pack of 3 makes 4, so the dialog goes back to Wait with 1
            // missing.
            if (Shortfall() == 0) break;
            // Still short: the dialog stays for another purchase.
            action = ActionType::Wait;
            UpdateBodyText();
        } else if (action == ActionType::Cancel) {
            break;
        }
        co_await engine::NextFrame{};
    }
    // The handlers capture this, so they are dropped when the dialog ends.
    ResetButtons();
    HideAnimated();
}

}  // namespace game
