#pragma once
// The missions panel of the end-of-run screen.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class LoseMissionsView : public GuiView {};

}  // namespace game
