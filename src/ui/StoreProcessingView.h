#pragma once
// The overlay shown while a purchase or restore runs.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class StoreProcessingView : public GuiView {};

}  // namespace game
