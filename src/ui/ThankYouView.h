#pragma once
// The thank-you note after a rating.
// The screen's own behaviour comes with the screen; the GUI needs only what a view has.

#include "ui/GuiView.h"

namespace game {

class ThankYouView : public GuiView {};

}  // namespace game
