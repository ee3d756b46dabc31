#pragma once
// The "item received" pop-up.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class ItemGetView : public GuiView {};

}  // namespace game
