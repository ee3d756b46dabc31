#pragma once
// The fortune wheel.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class WheelView : public GuiView {};

}  // namespace game
