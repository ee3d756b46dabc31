#pragma once
// The store purchase of one character: the board zooms onto the character's plate and the store
// price shows on the buy button. A purchase hands over to the screen that announces the character;
// the back button returns to the board, smoothly, with the focus on the character's plate.

#include <optional>
#include <string>

#include "engine/scene/Ref.h"
#include "player/Character.h"
#include "ui/GuiView.h"

namespace engine {
class Object;
}

namespace game {

class CharacterSelectItem;
class GuiButton;
class LocalizedText;

class CharacterBuyView : public GuiView {
public:
    engine::Ref<engine::Object> BackCharacters;
    engine::Ref<CharacterSelectItem> SelectAda;
    engine::Ref<GuiButton> BackButton;
    engine::Ref<GuiButton> BuyButton;
    // Its scene text holds "{price}".
    engine::Ref<LocalizedText> BuyText;
    engine::Ref<LocalizedText> DescriptionText;
    // Closing returns to the board.
    bool backToCharacterSelect = true;
    std::optional<Character> character;

    void OnStarted() override;
    using GuiView::ShowAnimated;
    // The character by its plate's name (lower case).
    void ShowAnimated(const std::string& characterName);
    void HideAnimated() override;
    bool OnMenuButton() override;
    bool HandlesMenuButton() override { return Visible(); }

private:
    void Buy();
};

}  // namespace game
