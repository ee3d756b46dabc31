#pragma once
// The pop-up of a character just received.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class CharacterGetView : public GuiView {};

}  // namespace game
