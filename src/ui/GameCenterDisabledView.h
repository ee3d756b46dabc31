#pragma once
// The notice that game services are off.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class GameCenterDisabledView : public GuiView {};

}  // namespace game
