#pragma once
// The combo pop-up over an enemy kill combo.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class ComboView : public GuiView {};

}  // namespace game
