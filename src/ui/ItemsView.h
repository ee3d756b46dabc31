#pragma once
// The bomb button panel of a run. The button is there while the character has bombs and the store
// card is not up; it comes and goes with the panel's "Intro" and "Outro", and its counter shows only
// with more than one bomb. A submit press with no focused view presses the bomb button.

#include "ui/GuiView.h"

namespace game {

class ItemsView : public GuiView {
public:
    // The object carrying the BombButton.
    engine::Ref<engine::Object> BombsButton;
    // Shows the bomb count.
    engine::Ref<engine::Object> Counter;

    void OnTick() override;
};

}  // namespace game
