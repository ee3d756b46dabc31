#pragma once
// The modal service dialog: the no-internet notice, the warning before an ad-click ban and the ban.
// While it is open the GUI handles no input, so its OK button takes its own from the engine (a
// DialogButton, not a GuiButton). What the dialog shows is decided once at its start step; later the
// advertising manager opens it for the warning and the ban.

#include <functional>

#include "ui/GuiView.h"
#include "ui/Localize.h"

namespace engine {
class Camera;
}

namespace game {

// A press-and-release button that reads touches, the mouse and the submit keys (Space, Return or
// the controller's A, action 5) straight from the engine's input, for a dialog that stands above the
// GUI's dispatch. A press must begin on the button while it is shown; the click comes at the release
// on it. It hit-tests its 2D collider through the GUI camera.
class DialogButton : public engine::Component {
public:
    static constexpr int SubmitAction = 5;
    static constexpr float PressedScale = 0.95f;

    std::function<void()> Click;

    bool Pressed() const { return pressedBy != PressSource::None; }
    // Whether the screen point (pixels, y up) lies on the button.
    bool Contains(const engine::Vector3& screenPoint) const;

    void OnTick() override;
    void OnDeactivated() override;

private:
    enum class PressSource { None, Touch, Mouse, Submit };
    void Press(PressSource source, long long finger = 0);
    void Release(bool click);

    PressSource pressedBy = PressSource::None;
    long long finger = 0;
    engine::Vector3 restScale = engine::Vector3::One();
};

class WarningDialog : public GuiView {
public:
    // Decides after the game object's start step, whose first load hides every screen.
    static constexpr int StartOrder = 100;

    // The title and the text: terms with parameters.
    engine::Ref<Localize> MessageTitle;
    engine::Ref<Localize> MessageText;
    engine::Ref<DialogButton> OKButton;

    // The device reports the internet as not reachable.
    static bool IsNoInternet();
    // For a screen's per-frame step: hidden while the dialog is open, shown again in the first frame
    // after it closes when it was up as the dialog opened (wasVisible keeps that, and a frame that finds
    // the screen already hidden leaves it alone). Animated hides and shows with the screen's timelines.
    static void GiveWay(GuiView& screen, bool& wasVisible, bool animated = false);
    bool IsOpened() const { return Visible(); }

    int ExecutionOrder() const override { return StartOrder; }
    void OnStarted() override;
    // Nothing: the dialog plays no timelines.
    void OnTick() override {}

    // Only while not banned: warns that more clicks ban the ads; OK starts the ads over.
    void ShowWarningBeforeBanAd();
    // Only while banned: tells the player of the ban; OK quits.
    void ShowBanAd();
    void QuitGame();

private:
    void SetMessage(const char* titleTerm, const char* textTerm);
    void SetOKAction(std::function<void()> action);
};

}  // namespace game
