#pragma once
// The confirmation of a reset of the saved game.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class ConfirmResetView : public GuiView {};

}  // namespace game
