#pragma once
// The exit confirmation, shown by a back request that no view takes.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class ConfirmExitView : public GuiView {};

}  // namespace game
