#pragma once
// What the character pop-ups share: the start step that switches off their stand-in parts, their
// texts, the board they borrow and the back request.

#include <string>
#include <string_view>

#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

namespace game {

class CharacterSelectItem;
class CharacterSelectView;
class GuiButton;

namespace CharacterPopups {

// Switches off the backdrop and the reference plate, which only mark the layout.
void HideStandIns(const engine::Ref<engine::Object>& backCharacters,
                  const engine::Ref<CharacterSelectItem>& reference);
// The translation of term with "{Character}" replaced by the character's display name (the name
// itself for a character not in the catalogue).
std::string WithCharacter(const std::string& term, std::string_view characterName);
// The display name of a character, or the name itself.
std::string DisplayName(std::string_view characterName);
CharacterSelectView* Board();
// Runs the click of the button, when it has one; the back request counts as taken either way.
bool Press(GuiButton* button);

}  // namespace CharacterPopups

}  // namespace game
