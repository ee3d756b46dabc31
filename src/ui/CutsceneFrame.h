#pragma once
// The screen over a skippable cutscene: a tap anywhere shows the skip hint for a few seconds, and a
// second tap while the hint shows skips the cutscene (OnSkip, set by the cutscene's owner). The back
// request acts as a tap; a controller's submit presses the whole-screen button.

#include <functional>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "ui/GuiView.h"

namespace game {

class GuiButton;

class CutsceneFrame : public GuiView {
public:
    engine::Ref<GuiButton> SkipButton;
    engine::Ref<engine::Object> SkipText;
    float SkipWaitTime = 4;
    std::function<void()> OnSkip;

    void OnStarted() override;
    void Show() override;
    bool OnMenuButton() override;
    bool HandlesMenuButton() override { return Visible(); }

    // A tap on the frame.
    void Tap();
    engine::Routine SkipRoutine();
    bool HintShown() const;

private:
    engine::RoutineHandle skipRoutine;
};

}  // namespace game
