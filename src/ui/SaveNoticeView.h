#pragma once
// A short notice that the game could not be saved: it slides in over whatever is on screen when a
// save fails (once while the fault lasts, as the preferences report it) and goes by itself. It
// takes no touches and no focus and leaves the game's input as it is: it is never shown as a
// screen, only its content is switched on while its timeline plays.

#include "engine/core/Event.h"
#include "ui/GuiView.h"

namespace game {

class SaveNoticeView : public GuiView {
public:
    static constexpr const char* NoticeSequence = "Notice";

    void OnCreated() override;
    void OnTick() override;
    void OnDestroyed() override;

    // Shows the notice from its start.
    void Tell();
    bool Telling() const { return telling; }

private:
    void SetContentActive(bool value);

    engine::ListenerId listener = 0;
    bool telling = false;
};

}  // namespace game
