#pragma once
// The pop-up of a freed character. The ending waits for its play button; the back request presses it.
// The rest of the screen's behaviour comes with the character pop-ups.

#include "engine/scene/Ref.h"
#include "ui/GuiButton.h"
#include "ui/GuiView.h"

namespace game {

class CharacterFreeView : public GuiView {
public:
    engine::Ref<GuiButton> PlayButton;

    bool OnMenuButton() override {
        if (GuiButton* button = PlayButton.Get(); button && button->Click) button->Click();
        return true;
    }
    bool HandlesMenuButton() override { return Visible(); }
};

}  // namespace game
