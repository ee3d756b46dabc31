#pragma once
// The card describing the item a store block offers.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class InGameStoreItemView : public GuiView {};

}  // namespace game
