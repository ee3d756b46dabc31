#pragma once
// The character deal pop-up.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class CharacterDealView : public GuiView {};

}  // namespace game
