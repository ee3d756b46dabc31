#pragma once
// The rate-us prompt; while it shows, the game input stays shut.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class RateUsView : public GuiView {};

}  // namespace game
