#pragma once
// The overlay shown while a purchase or a restore runs: it waits ("Intro", then "WaitLoop") and
// cannot be dismissed until the store answers, or shows the error ("Error"), which Back dismisses.

#include "ui/GuiButton.h"
#include "ui/GuiView.h"

namespace game {

class StoreProcessingView : public GuiView {
public:
    static constexpr const char* WaitLoopSequence = "WaitLoop";
    static constexpr const char* ErrorSequence = "Error";

    engine::Ref<GuiButton> BackButton;

    void OnStarted() override;
    // Waiting for the store.
    void ShowAnimated() override;
    // The store failed: the overlay shows the error and may be dismissed.
    void ShowError();
    // Also gives the focus back to the restore button when the settings are up.
    void HideAnimated() override;
    // Closes the overlay, only in the error state.
    void Back();
    bool HandlesMenuButton() override { return Visible(); }
    // Takes every back request; only the error state reacts.
    bool OnMenuButton() override;

    bool ShowingError() const { return showingError; }

private:
    bool showingError = false;
};

}  // namespace game
