#pragma once
// One mission line, copied from a template per mission.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class MissionText : public GuiView {};

}  // namespace game
