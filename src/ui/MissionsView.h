#pragma once
// The missions panel of the title and pause screens.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class MissionsView : public GuiView {};

}  // namespace game
