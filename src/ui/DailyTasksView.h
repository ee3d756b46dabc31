#pragma once
// The daily tasks screen.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class DailyTasksView : public GuiView {};

}  // namespace game
