#include "ui/ComboView.h"

#include <string>

namespace game {

void ComboView::NotifyCombo(int count, const engine::Vector3& position) {
    Show();
    if (GuiTrack* track = ComboTextParent.Get()) track->Point = position;
    if (LocalizedText* text = ComboText.Get()) {
        std::string line = text->SceneText();
        const std::string number = std::to_string(count);
        for (size_t at = line.find("{n}"); at != std::string::npos; at = line.find("{n}", at + number.size()))
            line.replace(at, 3, number);
        text->SetText(line);
    }
    // A new combo takes over: the pop-up of the last one must not stop following this one's point.
    if (playRoutine.IsRunning()) playRoutine.Stop();
    playRoutine = StartRoutine(PlayRoutine());
}

engine::Routine ComboView::PlayRoutine() {
    co_await PlayInRoutine(ComboSequence);
    if (GuiTrack* track = ComboTextParent.Get()) track->Point = engine::Vector3::Zero();
}

}  // namespace game
