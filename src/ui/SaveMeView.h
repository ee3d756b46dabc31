#pragma once
// The save-me offer shown when the character dies.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class SaveMeView : public GuiView {};

}  // namespace game
