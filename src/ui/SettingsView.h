#pragma once
// The settings screen.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class SettingsView : public GuiView {};

}  // namespace game
