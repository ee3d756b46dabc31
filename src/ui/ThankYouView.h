#pragma once
// The thank-you note after the player agreed to rate the game. It closes itself at the character's
// first move to another cell (a fall counts), or as soon as there is no character to watch.

#include "engine/routine/Routine.h"
#include "ui/GuiView.h"

namespace game {

class ThankYouView : public GuiView {
public:
    void ShowAnimated() override;
    // The wait for the move is under way.
    bool Waiting() const { return waitRoutine.IsRunning(); }

private:
    engine::Routine WaitUntilMove();

    engine::RoutineHandle waitRoutine;
};

}  // namespace game
