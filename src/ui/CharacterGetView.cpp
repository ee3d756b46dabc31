/*
 * Announces an unlocked character and hands it over for play. ShowAnimated sets the texts, and
 * ShowCharacterPicture later borrows the plate from the board. The play button hides the view and
 * then asks the GUI host to load the character. Hiding plays the outro when there is one, and
 * Finish then hides the view and gives the plate back.
 */
#include "ui/CharacterGetView.h"

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "player/Characters.h"
#include "ui/CharacterPopups.h"
#include "ui/CharacterSelectItem.h"
#include "ui/CharacterSelectView.h"
#include "ui/Gui.h"
#include "ui/GuiButton.h"
#include "ui/GuiHost.h"
#include "ui/LocalizedText.h"

namespace game {

void CharacterGetView::OnStarted() {
    GuiView::OnStarted();
    CharacterPopups::HideStandIns(BackCharacters, SelectAda);
    if (GuiButton* play = PlayButton.Get()) play->Click = [this] { OnPlay(); };
    if (GuiButton* pose = PoseButton.Get()) pose->Down = [] {};
}

void CharacterGetView::ShowAnimated(const std::string& name) {
    GuiView::ShowAnimated();
    characterName = name;
    if (!Characters::ByName(name)) {
        engine::Log::Error("Can't find character " + name);
        return;
    }
    if (LocalizedText* text = CharacterName.Get())
        text->SetText(CharacterPopups::WithCharacter(UnlockedTerm, name));
    if (LocalizedText* text = Description.Get()) text->SetText("");
    if (Gui::HasInstance()) Gui::Instance().UpdateFocus(PlayButton.Get(), true);
}

void CharacterGetView::ShowCharacterPicture() {
    CharacterSelectView* board = CharacterPopups::Board();
    if (!board || !SelectAda.Get()) return;
    // The board is shown for the loan, and Finish undoes both with ReturnAndHide.
    board->Show();
    board->Lend(characterName, *SelectAda, false, [](CharacterSelectItem& plate) {
        plate.SetupGet();
        plate.Init();
    });
}

void CharacterGetView::OnPlay() {
    // A second press during the outro must not load the character again.
    if (!Visible() || Hiding()) return;
    // Taken before the hide, which may run Finish at once and call into the board.
    const std::string name = characterName;
    HideAnimated();
    if (GuiHost* host = GuiHost::Find(); host && host->LoadCharacter) host->LoadCharacter(name);
}

void CharacterGetView::HideAnimated() {
    if (!Visible() || Hiding()) return;
    // Set before the outro starts, so that further calls stop at the check above while it plays.
    SetHiding(true);
    SetTouchEnabled(false);
    // Without an outro there is no end of sequence to wait for, so Finish runs directly.
    if (!HasSequence(std::string(OutroSequence))) {
        Finish();
        return;
    }
    Play(std::string(OutroSequence), [this] { Finish(); });
}

// Runs after the outro, so the plate stays on loan until the animation is over.
void CharacterGetView::Finish() {
    Hide();
    if (CharacterSelectView* board = CharacterPopups::Board()) board->ReturnAndHide(characterName);
}

bool CharacterGetView::OnMenuButton() {
    return CharacterPopups::Press(PlayButton.Get());
}

}  // namespace game
