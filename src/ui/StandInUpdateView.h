#pragma once
// The desktop's stand-in for the store's immediate-update screen: it says that a newer version is
// ready, with an update and a not-now button; an update runs its progress bar before it answers.
// Marked plainly as a stand-in, its texts in the player's language as the store's are. It stands
// above the GUI's dispatch and keeps every touch while it is up, as the other stand-in screens do.

#include <functional>

#include "engine/routine/Routine.h"
#include "ui/StandInScreensView.h"
#include "ui/WarningDialog.h"

namespace game {

class StandInUpdateView : public StandInView {
public:
    static constexpr float UpdateSeconds = 2.0f;

    engine::Ref<DialogButton> UpdateButton;
    engine::Ref<DialogButton> NotNowButton;
    // The progress bar: shown while updating, its fill scaled from 0 to 1 along x.
    engine::Ref<engine::Object> Progress;
    engine::Ref<engine::Object> ProgressFill;

    void OnStarted() override;
    // Shows the prompt; done gets the answer once (true: updated). A prompt still up is answered
    // "not now" first.
    void Ask(std::function<void(bool update)> done);
    // The back request is a "not now", but not once the update runs.
    bool OnMenuButton() override;
    bool Updating() const { return run.IsRunning(); }

private:
    void Answer(bool update);
    engine::Routine Run();
    std::function<void(bool)> pending;
    engine::RoutineHandle run;
};

}  // namespace game
