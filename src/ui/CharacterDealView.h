#pragma once
// The offer to buy the current character from the store together with extra hearts. It answers once,
// through one of two actions: saved after a purchase (the hearts are added and saved first), not saved
// when the player declines. A failed purchase leaves it waiting for another press.

#include <functional>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "ui/GuiView.h"

namespace game {

class GuiButton;
class LocalizedText;

class CharacterDealView : public GuiView {
public:
    enum class ActionType : int { Wait = 0, Reset = 1, Buy = 2 };

    // Its scene text holds "{Name}" and "{L}" (the hearts).
    engine::Ref<LocalizedText> Text;
    engine::Ref<GuiButton> ResetButton;
    engine::Ref<GuiButton> BuyButton;
    // Its scene text holds "{P}" (the store price).
    engine::Ref<LocalizedText> BuyText;

    engine::Routine ShowRoutine(std::string characterName, std::function<void()> onSaved,
                                std::function<void()> onNotSaved);
    // No button answers any more.
    void ResetButtons();
    ActionType Action() const { return action; }

    bool OnMenuButton() override;
    bool HandlesMenuButton() override { return Visible(); }

private:
    ActionType action = ActionType::Wait;
};

}  // namespace game
