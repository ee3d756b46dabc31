#pragma once
// The pop-up of a freed character.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class CharacterFreeView : public GuiView {};

}  // namespace game
