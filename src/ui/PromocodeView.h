#pragma once
// The promo-code screen.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class PromocodeView : public GuiView {};

}  // namespace game
