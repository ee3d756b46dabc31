#pragma once
// The bomb button panel of a run. A submit press with no focused view presses its bomb button.
// The panel's own behaviour comes with the in-run screens.

#include "ui/GuiView.h"

namespace game {

class ItemsView : public GuiView {
public:
    // The object carrying the BombButton.
    engine::Ref<engine::Object> BombsButton;
};

}  // namespace game
