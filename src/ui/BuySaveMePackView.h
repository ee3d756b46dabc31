#pragma once
// The heart-pack dialog of the save-me offer.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class BuySaveMePackView : public GuiView {};

}  // namespace game
