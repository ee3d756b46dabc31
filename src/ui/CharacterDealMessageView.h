#pragma once
// The message of a character deal.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class CharacterDealMessageView : public GuiView {};

}  // namespace game
