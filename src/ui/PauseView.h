#pragma once
// The pause menu.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class PauseView : public GuiView {};

}  // namespace game
