#pragma once
// The character purchase pop-up.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class CharacterBuyView : public GuiView {};

}  // namespace game
