#pragma once
// The screen that announces a character just unlocked, its plate lifted out of the board, with a play
// button that makes it the current character.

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

class CharacterGetView : public GuiView {
public:
    static constexpr const char* UnlockedTerm = "YouHaveUnlockedPrincessName";

    engine::Ref<engine::Object> BackCharacters;
    engine::Ref<LocalizedText> CharacterName;
    engine::Ref<LocalizedText> Description;
    engine::Ref<CharacterSelectItem> SelectAda;
    engine::Ref<GuiButton> PlayButton;
    engine::Ref<GuiButton> PoseButton;
    std::string characterName;

    void OnStarted() override;
    using GuiView::ShowAnimated;
    void ShowAnimated(const std::string& name);
    void HideAnimated() override;
    bool OnMenuButton() override;
    bool HandlesMenuButton() override { return Visible(); }
    // The plate comes out of the board (a moment of the screen's timeline).
    void ShowCharacterPicture();

private:
    void OnPlay();
    void Finish();
};

}  // namespace game
