#pragma once
// The cover shown while the game is not ready.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class Splash : public GuiView {};

}  // namespace game
