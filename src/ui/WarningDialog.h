#pragma once
// The modal service dialog (no internet, the ad-click warning and ban). While it is open the GUI
// handles no input. The dialog's own behaviour comes with the service dialogs.

#include "ui/GuiView.h"

namespace game {

class WarningDialog : public GuiView {
public:
    bool IsOpened() const { return Visible(); }
};

}  // namespace game
