#pragma once
// A local notification that fires while the game is played, as a toast at the top of the screen in
// the game's own look: its title and text slide down, stay a while and slide back up; several wait
// their turn, and each waits while Busy says the top of the screen is taken (the achievement toast).
// It takes no touches.

#include <deque>
#include <functional>
#include <string>

#include "engine/routine/Routine.h"
#include "ui/GuiView.h"

namespace engine {
class TextRenderer;
}

namespace game {

class NotificationToastView : public GuiView {
public:
    static constexpr float ShowSeconds = 5.0f;

    engine::Ref<engine::TextRenderer> TitleText;
    engine::Ref<engine::TextRenderer> BodyText;
    std::function<bool()> Busy;

    void Add(const std::string& title, const std::string& text);
    bool HandlesMenuButton() override { return false; }

private:
    struct Entry {
        std::string title;
        std::string text;
    };
    engine::Routine Run();
    std::deque<Entry> waiting;
    engine::RoutineHandle run;
};

}  // namespace game
