#include "ui/ThankYouView.h"

#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "world/Coord.h"

namespace game {

namespace {

Digger* CurrentPlayer() {
    return DiggerHost::Player();
}

}  // namespace

void ThankYouView::ShowAnimated() {
    GuiView::ShowAnimated();
    // One watch at a time: showing the note again starts it over from where the character is now.
    waitRoutine.Stop();
    waitRoutine = StartRoutine(WaitUntilMove());
}

engine::Routine ThankYouView::WaitUntilMove() {
    Digger* player = CurrentPlayer();
    // Without a character nothing could ever close the note.
    if (!player) {
        HideAnimated();
        co_return;
    }
    const Coord start = player->Coord;
    while (true) {
        co_await engine::NextFrame{};
        player = CurrentPlayer();
        if (!player || player->Coord != start) break;
    }
    HideAnimated();
}

}  // namespace game
