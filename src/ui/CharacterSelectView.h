#pragma once
// The character board.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class CharacterSelectView : public GuiView {};

}  // namespace game
