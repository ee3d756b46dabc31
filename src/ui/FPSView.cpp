#include "ui/FPSView.h"

#include <cmath>
#include <string>

#include "engine/loop/Time.h"
#include "engine/scene/Object.h"
#include "ui/GuiButton.h"
#include "ui/LocalizedText.h"

namespace game {

void FPSView::OnStarted() {
    GuiView::OnStarted();
    if (LocalizedText* text = Text.Get()) text->Owner().SetActive(false);
    if (GuiButton* button = Button.Get()) {
        const engine::Ref<LocalizedText> text = Text;
        button->Click = [text] {
            if (LocalizedText* t = text.Get()) t->Owner().SetActive(!t->Owner().ActiveSelf());
        };
    }
}

bool FPSView::OnScreen() const {
    if (Visible()) return true;
    // Built with its button up and never shown through Show, so that the load, which puts away the
    // screens that are shown, leaves it: then it is on screen while its content is on.
    for (const auto& child : ContentChildren()) {
        if (const engine::Object* o = child.Get(); o && o->ActiveSelf()) return true;
    }
    return false;
}

void FPSView::OnTick() {
    if (!OnScreen()) return;
    GuiView::OnTick();
    CountFrame(static_cast<float>(engine::Time::RealtimeSinceStartup()));
}

int FPSView::Rate(int frames, float seconds) {
    if (!(seconds > 0)) return 0;
    // The default rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(static_cast<double>(frames) / seconds));
}

void FPSView::CountFrame(float now) {
    frameCount += 1;
    if (frameCount <= FramesPerUpdate) return;
    const int fps = Rate(frameCount, now - lastTime);
    lastTime = now;
    if (fps != FPS) {
        FPS = fps;
        if (LocalizedText* text = Text.Get()) text->SetText(std::to_string(fps));
    }
    frameCount = 0;
}

}  // namespace game
