#pragma once
// The pause button of a run; during a run it takes the back request when no focused view does.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class PauseButtonView : public GuiView {};

}  // namespace game
