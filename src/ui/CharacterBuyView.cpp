/*
 * Sells one character through the store while its plate is on loan from the character board.
 * ShowAnimated looks the character up, sets the price and borrows the plate; Buy asks the store,
 * and success closes this view and opens the one that announces the character. HideAnimated gives
 * the plate back. The flag backToCharacterSelect tells it whether closing leads to the board or on
 * to the next screen.
 */
#include "ui/CharacterBuyView.h"

#include <memory>

#include "engine/core/Strings.h"
#include "engine/scene/Object.h"
#include "player/Characters.h"
#include "services/Purchaser.h"
#include "ui/CharacterGetView.h"
#include "ui/CharacterPopups.h"
#include "ui/CharacterSelectItem.h"
#include "ui/CharacterSelectView.h"
#include "ui/Gui.h"
#include "ui/GuiButton.h"
#include "ui/GuiViews.h"
#include "ui/LocalizedText.h"

namespace game {

void CharacterBuyView::OnStarted() {
    GuiView::OnStarted();
    CharacterPopups::HideStandIns(BackCharacters, SelectAda);
    if (GuiButton* back = BackButton.Get()) back->Click = [this] { HideAnimated(); };
    if (GuiButton* buy = BuyButton.Get()) buy->Click = [this] { Buy(); };
}

void CharacterBuyView::ShowAnimated(const std::string& characterName) {
    GuiView::ShowAnimated();
    if (Gui::HasInstance()) Gui::Instance().UpdateFocus(BuyButton.Get(), true);
    // Cleared first, so an unknown name leaves no character from an earlier showing. The buy
    // button is then off, the price is empty and Buy returns at once.
    character.reset();
    if (const Character* c = Characters::ByName(characterName)) character = *c;
    Purchaser& purchaser = Purchaser::Instance();
    const std::string product = character ? character->ProductId() : std::string();
    if (GuiButton* buy = BuyButton.Get())
        buy->Owner().SetActive(character && purchaser.CanBuyProduct(product));
    if (LocalizedText* text = BuyText.Get())
        text->SetText(engine::Strings::Replace(text->SceneText(), "{price}",
                                               character ? purchaser.ProductPrice(product) : std::string()));
    if (LocalizedText* text = DescriptionText.Get()) text->SetText("");
    backToCharacterSelect = true;
    CharacterSelectView* board = CharacterPopups::Board();
    if (board && SelectAda.Get())
        board->Lend(characterName, *SelectAda, true, [](CharacterSelectItem& plate) { plate.SetupBuy(); });
}

void CharacterBuyView::Buy() {
    if (!character) return;
    engine::Ref<CharacterBuyView> self = this;
    // Copied for the answer, which may come after this view has gone or shows another character.
    const std::string name = character->Name;
    // The store answers once; the purchaser records the character as owned.
    auto answered = std::make_shared<bool>(false);
    Purchaser::Instance().BuyProduct(
        character->ProductId(),
        [self, answered, name] {
            if (*answered) return;
            *answered = true;
            CharacterBuyView* view = self.Get();
            if (!view) return;
            // Must be set before HideAnimated, which reads it to choose the way out. The hide also
            // comes before the next screen, so that the plate is given back before that screen
            // borrows it.
            view->backToCharacterSelect = false;
            view->HideAnimated();
            if (CharacterGetView* get = Gui::Views ? Gui::Views->CharacterGet.Get() : nullptr)
                get->ShowAnimated(name);
        },
        {});
}

void CharacterBuyView::HideAnimated() {
    // A second call while the view is closing must not return the plate again.
    if (!Visible() || Hiding()) return;
    GuiView::HideAnimated();
    CharacterSelectView* board = CharacterPopups::Board();
    if (!board || !character) return;
    CharacterSelectItem* plate = board->GetCharacterSelectItem(character->Name);
    if (plate) plate->Reset();
    // Only the way back to the board moves the focus and animates; after a purchase the plate is
    // just reset and returned.
    if (backToCharacterSelect) {
        if (plate && Gui::HasInstance()) Gui::Instance().UpdateFocus(plate->SelectButton.Get(), false);
        board->ResetMoveAnimated();
    }
    board->Return(nullptr);
}

// The menu button acts as a press on the back button, so both close the view through the same
// handler.
bool CharacterBuyView::OnMenuButton() {
    return CharacterPopups::Press(BackButton.Get());
}

}  // namespace game
