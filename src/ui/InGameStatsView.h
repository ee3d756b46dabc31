#pragma once
// The head-up display of a run: coins, metres, power-ups and mission counters.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class InGameStatsView : public GuiView {};

}  // namespace game
