#pragma once
// The rescued-character screen of the ending: it names the character that escaped and shows that
// character's plate lifted out of the character board. The ending sets the play button and hides the
// screen when it is pressed. The character counts as rescued once its picture swaps to the freed one,
// and at the latest when the screen hides.

#include <string>

#include "engine/scene/Ref.h"
#include "ui/GuiView.h"

namespace engine {
class Object;
}

namespace game {

class CharacterSelectItem;
class GuiButton;
class LocalizedText;

class CharacterFreeView : public GuiView {
public:
    static constexpr const char* EscapedTerm = "PrincessHasEscapedTheRurav";

    engine::Ref<engine::Object> BackCharacters;
    engine::Ref<LocalizedText> CharacterName;
    // Where and how large the plate appears; kept off.
    engine::Ref<CharacterSelectItem> SelectAda;
    // Its click is the ending's.
    engine::Ref<GuiButton> PlayButton;
    std::string characterName;

    void OnStarted() override;
    void ShowAnimated() override;
    void HideAnimated() override;
    bool OnMenuButton() override;
    bool HandlesMenuButton() override { return Visible(); }
    // The picture turns to the freed character (a moment of the screen's timeline).
    void SwapPictureToFree();

private:
    bool rescued = false;
};

}  // namespace game
