#pragma once
// The cover shown while the game is not ready: up from the first frame, away with its "Outro" once
// the game is ready, and back whenever the game stops being ready (a restart or a reload). A player
// banned from advertising never sees it.

#include "engine/routine/Routine.h"
#include "ui/GuiView.h"

namespace game {

class Splash : public GuiView {
public:
    void OnStarted() override;

private:
    engine::Routine SplashRoutine();
};

}  // namespace game
