#pragma once
// The end-of-run screen with the prize jar.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class LoseView : public GuiView {};

}  // namespace game
