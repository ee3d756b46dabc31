#pragma once
// The in-run note of a completed mission.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class InGameMissionCompleteView : public GuiView {};

}  // namespace game
