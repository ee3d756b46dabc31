/*
 * Shows the character that escaped and records the rescue in the save. ShowAnimated marks the
 * character as not rescued and borrows its plate from the board; SwapPictureToFree sets the mark,
 * saves it and sets the plate up again. HideAnimated makes sure that the swap has happened before
 * it returns the plate.
 */
#include "ui/CharacterFreeView.h"

#include "engine/scene/Object.h"
#include "game/SaveGame.h"
#include "ui/CharacterPopups.h"
#include "ui/CharacterSelectItem.h"
#include "ui/CharacterSelectView.h"
#include "ui/Gui.h"
#include "ui/GuiButton.h"
#include "ui/LocalizedText.h"

namespace game {

void CharacterFreeView::OnStarted() {
    GuiView::OnStarted();
    CharacterPopups::HideStandIns(BackCharacters, SelectAda);
}

void CharacterFreeView::ShowAnimated() {
    GuiView::ShowAnimated();
    SaveGame& save = SaveGame::Instance();
    // Kept for the whole showing, so the swap and the return of the plate use the same character.
    characterName = save.CurrentCharacter();
    if (LocalizedText* text = CharacterName.Get())
        text->SetText(CharacterPopups::WithCharacter(EscapedTerm, characterName));
    rescued = false;
    // Comes before the plate's Init below, and the swap runs Init again once the mark is set.
    save.SetCharacterRescued(characterName, false);
    CharacterSelectView* board = CharacterPopups::Board();
    if (board && SelectAda.Get()) {
        board->Show();
        board->Lend(characterName, *SelectAda, false, [](CharacterSelectItem& plate) {
            plate.SetupGet();
            plate.Init();
        });
    }
    if (Gui::HasInstance()) Gui::Instance().UpdateFocus(PlayButton.Get(), true);
}

void CharacterFreeView::SwapPictureToFree() {
    rescued = true;
    SaveGame& save = SaveGame::Instance();
    save.SetCharacterRescued(characterName, true);
    save.Save();
    if (CharacterSelectView* board = CharacterPopups::Board()) {
        if (CharacterSelectItem* plate = board->GetCharacterSelectItem(characterName)) plate->Init();
    }
}

void CharacterFreeView::HideAnimated() {
    // While the view is closing, a second call must not return the plate twice.
    if (!Visible() || Hiding()) return;
    // The rescue is never left undone, whether or not the picture got to swap.
    if (!rescued) SwapPictureToFree();
    GuiView::HideAnimated();
    // ShowAnimated also showed the board, so it is hidden along with the return.
    if (CharacterSelectView* board = CharacterPopups::Board()) board->ReturnAndHide(characterName);
}

bool CharacterFreeView::OnMenuButton() {
    return CharacterPopups::Press(PlayButton.Get());
}

}  // namespace game
