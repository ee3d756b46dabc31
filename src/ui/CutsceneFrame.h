#pragma once
// The frame around a cutscene with its skip button.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class CutsceneFrame : public GuiView {};

}  // namespace game
