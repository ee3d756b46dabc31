#pragma once
// The title screen. The game input reloads it when a controller comes or goes, depending on whether
// its play button shows. The screen's own behaviour comes with the menu screens.

#include "ui/GuiButton.h"
#include "ui/GuiView.h"

namespace game {

class StartView : public GuiView {
public:
    engine::Ref<GuiButton> PlayButton;

    // Plays "Outro", then shows the screen again.
    virtual void Reload() {}
};

}  // namespace game
