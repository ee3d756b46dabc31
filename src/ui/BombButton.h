#pragma once
// The in-run bomb button. The GUI presses it on submit when no view has the focus. The button's own
// behaviour (setting off the bomb) comes with the bomb.

#include "ui/GuiButton.h"

namespace game {

class BombButton : public GuiButton {
public:
    virtual void OnClick() {}
};

}  // namespace game
