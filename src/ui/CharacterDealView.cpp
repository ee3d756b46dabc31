/*
 * Offers a character together with hearts and reports the outcome through one of two callbacks.
 * ShowRoutine fills in the texts, wires the buttons and waits while action is Wait; the button
 * handlers and the store's answer end that wait by changing action. The reward, the save and the
 * callbacks are all handled after the wait, in the routine itself.
 */
#include "ui/CharacterDealView.h"

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Strings.h"
#include "game/GameVars.h"
#include "game/SaveGame.h"
#include "player/Characters.h"
#include "services/Purchaser.h"
#include "ui/CharacterDealMessageView.h"
#include "ui/CharacterPopups.h"
#include "ui/Gui.h"
#include "ui/GuiButton.h"
#include "ui/GuiViews.h"
#include "ui/LocalizedText.h"

namespace game {

void CharacterDealView::ResetButtons() {
    if (GuiButton* b = ResetButton.Get()) b->Click = nullptr;
    if (GuiButton* b = BuyButton.Get()) b->Click = nullptr;
}

// The menu button declines the offer, through the same handler as the reset button.
bool CharacterDealView::OnMenuButton() {
    return CharacterPopups::Press(ResetButton.Get());
}

// The name and the callbacks are taken by value, because the coroutine still needs them after the
// caller has moved on.
engine::Routine CharacterDealView::ShowRoutine(std::string characterName, std::function<void()> onSaved,
                                               std::function<void()> onNotSaved) {
    // For an unknown name the product and price stay empty, and the text shows the name as it was
    // given.
    const Character* found = Characters::ByName(characterName);
    const std::string product = found ? found->ProductId() : std::string();
    const std::string price = found ? Purchaser::Instance().ProductPrice(product) : std::string();
    if (LocalizedText* text = Text.Get()) {
        std::string s = engine::Strings::Replace(text->SceneText(), "{Name}",
                                                 CharacterPopups::DisplayName(characterName));
        text->SetText(engine::Strings::Replace(s, "{L}", std::to_string(GameVars::CharacterDealSaveMeCoins)));
    }
    if (LocalizedText* text = BuyText.Get())
        text->SetText(engine::Strings::Replace(text->SceneText(), "{P}", price));

    if (Gui::Views) {
        if (CharacterDealMessageView* message = Gui::Views->CharacterDealMessage.Get())
            message->HideAnimated();
    }
    ShowAnimated();
    if (Gui::HasInstance()) Gui::Instance().UpdateFocus(BuyButton.Get(), true);

    // Action still holds the result of the last showing; left at Reset or Buy it would end the
    // wait below at once.
    action = ActionType::Wait;
    if (GuiButton* b = ResetButton.Get()) {
        b->Click = [this] {
            ResetButtons();
            action = ActionType::Reset;
        };
    }
    if (GuiButton* b = BuyButton.Get()) {
        // The store may answer late, so the handler keeps a Ref to the view and its own copy of
        // the product.
        engine::Ref<CharacterDealView> self = this;
        b->Click = [self, product] {
            // One answer per purchase: the store's second word on it changes nothing.
            auto answered = std::make_shared<bool>(false);
            Purchaser::Instance().BuyProduct(product,
                                             [self, answered] {
                                                 if (*answered) return;
                                                 *answered = true;
                                                 CharacterDealView* view = self.Get();
                                                 if (!view || view->action != ActionType::Wait) return;
                                                 // Only the state changes here. The hearts are added
                                                 // once the routine wakes and finds Buy.
                                                 view->ResetButtons();
                                                 view->action = ActionType::Buy;
                                             },
                                             {});
        };
    }

    while (action == ActionType::Wait)
        co_await engine::NextFrame{};

    if (action == ActionType::Buy) {
        SaveGame& save = SaveGame::Instance();
        // Near the top of the range the sum stops at the largest value instead of wrapping to a
        // negative count.
        save.SetSaveMeCoins(
            engine::Mathf::SaturatingAdd(save.SaveMeCoins(), GameVars::CharacterDealSaveMeCoins));
        // Saved before onSaved runs, so the callback already finds the new hearts in the save.
        save.Save();
        if (onSaved) onSaved();
    } else if (onNotSaved) {
        onNotSaved();
    }
    // Comes after the callbacks, which therefore run before the hide begins.
    HideAnimated();
}

}  // namespace game
