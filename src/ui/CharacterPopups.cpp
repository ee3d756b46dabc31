/*
 * Small helpers shared by the character screens: finding the board, turning a character's name
 * into text and passing the menu button on to a button.
 */
#include "ui/CharacterPopups.h"

#include <functional>

#include "engine/core/Strings.h"
#include "engine/scene/Object.h"
#include "engine/text/Localization.h"
#include "player/Characters.h"
#include "ui/CharacterSelectItem.h"
#include "ui/CharacterSelectView.h"
#include "ui/Gui.h"
#include "ui/GuiButton.h"
#include "ui/GuiViews.h"

namespace game::CharacterPopups {

void HideStandIns(const engine::Ref<engine::Object>& backCharacters,
                  const engine::Ref<CharacterSelectItem>& reference) {
    if (engine::Object* o = backCharacters.Get()) o->SetActive(false);
    if (CharacterSelectItem* plate = reference.Get()) plate->Owner().SetActive(false);
}

std::string DisplayName(std::string_view characterName) {
    // An unknown character is shown under the name that was passed in.
    const Character* c = Characters::ByName(characterName);
    return c ? c->DisplayName() : std::string(characterName);
}

std::string WithCharacter(const std::string& term, std::string_view characterName) {
    std::string text = engine::Localization::Instance().GetTranslation(term);
    // A term without a translation stands in for its own text.
    if (text.empty()) text = term;
    return engine::Strings::Replace(text, "{Character}", DisplayName(characterName));
}

CharacterSelectView* Board() {
    return Gui::Views ? Gui::Views->CharacterSelect.Get() : nullptr;
}

bool Press(GuiButton* button) {
    if (button && button->Click) {
        // Some handlers clear their own button's Click while they run, so a copy is called to keep
        // the function and its captures alive.
        std::function<void()> action = button->Click;
        action();
    }
    // True even when there was nothing to run; the screens return it from OnMenuButton.
    return true;
}

}  // namespace game::CharacterPopups
