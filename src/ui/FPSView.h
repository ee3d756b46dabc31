#pragma once
// The developers' frame-rate readout: every 11th frame while it is on screen it shows the frames per
// second since its last update, rounded to the nearest whole number (halves to even). Its button shows
// and hides the number, which is counted all the while, so that it is there at the first tap.

#include "engine/scene/Ref.h"
#include "ui/GuiView.h"

namespace game {

class GuiButton;
class LocalizedText;

class FPSView : public GuiView {
public:
    static constexpr int FramesPerUpdate = 10;

    engine::Ref<LocalizedText> Text;
    engine::Ref<GuiButton> Button;
    int FPS = 0;
    float lastTime = 0;
    int frameCount = 0;

    void OnStarted() override;
    void OnTick() override;
    // One visible frame at real time now.
    void CountFrame(float now);
    // frames over seconds, rounded halves to even.
    static int Rate(int frames, float seconds);
    // Shown, or with its content on without having been shown, as the game builds it.
    bool OnScreen() const;
};

}  // namespace game
