#pragma once
// The single component at the root of the interface. It turns raw input into calls on views: touches
// (the mouse stands in as touch 0 until the first real touch), the Space key and controller action 5
// as submit, the controller's moves as focus navigation, and the back request. It keeps the table of
// touches that views have grabbed, the hover view of the mouse and the focus view of keyboard and
// controller, and it holds the screen registry.
//
// A button under a nearer touchable view (the shade of an open screen) is never focused by the
// controller's moves and never pressed. A focus that loses its place (its screen switches it off or
// closes) moves on to another button of its screen, else back to the latest button focused before it
// that can take it, else nowhere. While the player steers the character, the controller's moves are
// the character's and walk no focus.
//
// There is no stack of screens: every screen lives under the root for the whole game and is shown
// and hidden in place.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"
#include "engine/routine/Routine.h"
#include "game/SceneSingleton.h"

namespace engine {
class AudioSource;
class Camera;
class ControllerPlayer;
}  // namespace engine

namespace game {

class GuiButton;
class GuiView;
class GuiViews;

class Gui : public SceneSingleton<Gui> {
public:
    // After the game input (-100), before the character and everything else of order 0.
    static constexpr int TickOrder = -90;
    static constexpr int HitCapacity = 20;
    static constexpr int InitialTouchCapacity = 10;
    static constexpr size_t TouchesWarningCount = 100;
    static constexpr float RayDistance = 100;
    // How many earlier focus views are kept to fall back on.
    static constexpr size_t FocusHistoryLength = 8;

    // One record per finger id seen; records without a grab are shared freely between finger ids.
    struct Touch {
        int Id = 0;  // 0 for the mouse and for the submit key
        engine::Ref<GuiView> Grab;
        engine::Vector3 Position;
    };

    enum class Direction { Up = 0, Left = 1, Right = 2, Down = 3 };
    static engine::Vector3 DirectionToVector(Direction direction);

    // Fixed platform flags: the game presents itself as an Android phone.
    static constexpr bool Touchable = true;
    static constexpr bool TV = false;
    static constexpr bool AndroidTV = false;
    static constexpr bool iOS = false;
    static constexpr bool Android = true;
    static constexpr bool AppleTV = false;
    static constexpr bool Active = false;

    // The screen registry on the same object, set at the start step.
    static inline engine::Ref<GuiViews> Views;

    // Scene-set.
    engine::Ref<engine::Camera> GuiCamera;
    engine::Ref<engine::Camera> SecondaryCamera;
    engine::Ref<engine::AudioSource> TextLoop;

    engine::Event<GuiView*> FocusChanged;

    // True from the creation step on.
    bool Ready() const { return ready; }
    GuiView* FocusView() const { return focusView.Get(); }
    GuiView* Hover() const { return hover.Get(); }
    // From a touch-began that some view handled until the end of that touch.
    bool TouchHandled() const { return touchHandled; }
    // The master switch of touch handling. It hides the component's own enabled flag on purpose, as
    // the game input does: callers mean this switch.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }

    // Touches only reach that view's subtree; also opens the game input.
    GuiView* OnlyTouchView() const { return onlyTouchView.Get(); }
    void SetOnlyTouchView(GuiView* view);
    // Only that view's subtree is drawn (moved to layer "UISingle"); none: everything on "UI".
    GuiView* OnlyVisibleView() const { return onlyVisibleView.Get(); }
    void SetOnlyVisibleView(GuiView* view);

    // Runs the action at once when ready, else in the first frame that is.
    void RunOnReady(std::function<void()> action);
    // Hide() on the view of every direct child of the root.
    void HideAll();
    // The touchable view under a screen point, or none.
    GuiView* FindViewInPosition(const engine::Vector3& point);
    bool CanTouch(const GuiView* view) const;
    // A nearer touchable view takes the touches at the centre of the view's screen rectangle (updated
    // here), so neither a touch nor the submit key reaches it there.
    bool IsCovered(GuiView& view);
    void UpdateFocus(GuiView* view, bool scrollEnabled);
    // Moves the focus to the best button in that direction, if any.
    void FocusNextButton(Direction direction);

    void GrabTouch(GuiView* view, int index);
    void ReleaseGrabTouch(int index);
    GuiView* FindGrabTouch(int index);
    // Every grabbing view gets OnTouchCancel and loses its grab.
    void CancelGrabTouches();
    bool IsGrabbing(const GuiView* view) const;
    bool IsGrabbingAny() const;
    template <typename T>
    bool IsGrabbingType() const;
    engine::Vector3 GetTouchPosition(int index);
    const std::vector<Touch>& Touches() const { return touches; }

    int ExecutionOrder() const override { return TickOrder; }
    void OnCreated() override;
    void OnStarted() override;
    void OnTick() override;
    void OnLateTick() override;
    void OnDestroyed() override;
    void OnBackRequested() override;
    void OnAppFocus(bool focused) override;

private:
    engine::Routine RunOnReadyRoutine(std::function<void()> action);
    bool DialogOpen() const;
    void UpdateTouch();
    void CheckJoystick();
    void TouchBegan(int index, const engine::Vector3& point);
    void TouchEnded(int index, const engine::Vector3& point);
    void TouchCancelled(int index);
    void UpdateHover(const engine::Vector3& point);
    // Moves a focus that lost its place (see the top of this file).
    void KeepFocus();
    // Its screen switched it off, closes or takes no touches: a cover over it (the splash, a screen
    // that leaves the focus alone) only keeps it from being pressed.
    bool IsStranded(const GuiView& view) const;
    // Whether navigation may put the focus on the button: focusable, touchable, not covered, and a
    // plain button only with something to do.
    bool CanFocus(GuiButton& button);
    void SubmitPressed();
    void SubmitReleased();
    Touch& FindTouch(int index);
    GuiView* FindMenuButtonHandler();

    std::vector<Touch> touches;
    engine::Ref<GuiView> hover;
    std::array<engine::RaycastHit2D, HitCapacity> hits{};
    struct HitOrder {
        float distance;  // along the camera's view
        int depth;       // in the hierarchy
        int index;       // into hits
        bool operator<(const HitOrder& o) const {
            if (distance != o.distance) return distance < o.distance;
            if (depth != o.depth) return depth > o.depth;
            return index < o.index;
        }
    };
    std::array<HitOrder, HitCapacity> hitOrder{};
    engine::ControllerPlayer* gamepadPlayer = nullptr;
    engine::Ref<GuiView> focusView;
    // The views focused before the current one, the latest last.
    std::vector<engine::Ref<GuiView>> focusHistory;
    bool ready = false;
    engine::Ref<GuiView> onlyTouchView;
    engine::Ref<GuiView> onlyVisibleView;
    int guiLayer = -1;
    int guiMask = 0;
    bool supportsTouch = false;
    bool mouseButtonDown = false;
    // The view the held submit press went to; the press owns touch 0 until the release.
    engine::Ref<GuiView> submitView;
    std::vector<GuiButton*> buttonList;  // reused by FocusNextButton
    bool touchHandled = false;
    bool enabled = false;
};

template <typename T>
bool Gui::IsGrabbingType() const {
    for (const Touch& t : touches) {
        if (dynamic_cast<const T*>(t.Grab.Get())) return true;
    }
    return false;
}

}  // namespace game
