#pragma once
// The press-and-release control. It grabs the touch that presses it, so it alone hears where that
// touch ends; a release inside it is a click. While pressed it scales its "Content" child, shows the
// "Down" look and a highlight. Inside a scroll a press also starts a drag, and a finger that moves
// away from the button hands the touch over to the scroll. Screens wire a button by setting Click.
//
// Looks are timelines of the button: "Down" and "Up", "DownInactive" and "UpInactive" for the
// inactive state, "LostFocus"; any may be missing.

#include <functional>
#include <memory>

#include "engine/render/MaterialPropertyBlock.h"
#include "ui/GuiView.h"

namespace engine {
class AudioSource;
class Renderer;
class Texture;
}  // namespace engine

namespace game {

class GuiScroll;

class GuiButton : public GuiView {
public:
    static constexpr float DefaultPressedScale = 1.1f;
    // A finger this far from its press point (relative to the button) leaves a button inside a scroll.
    static constexpr float ScrollHandOverInches = 0.05f;
    static constexpr float FocusResetSeconds = 0.2f;

    // Invoked when a press ends inside the button; screens also invoke it from their back handlers.
    std::function<void()> Click;
    // Invoked at the press.
    std::function<void()> Down;
    // Invoked at every release of a press, inside or not.
    std::function<void()> Up;
    // Back to the released look at a click.
    bool ResetOnClick = true;
    // Focus navigation may choose the button.
    bool Focusable = true;
    bool TVInertia = false;
    float PressedScale = DefaultPressedScale;
    // Gets the highlight ramp while pressed; unset, the first shape or mesh renderer below the button.
    engine::Ref<engine::Renderer> HighlightRenderer;
    // Without a ramp there is no highlight.
    std::shared_ptr<engine::Texture> HighlightRamp;
    // Played at a click when active and enabled.
    engine::Ref<engine::AudioSource> Sound;
    // Switched on while the button holds the keyboard and controller focus, off otherwise.
    engine::Ref<engine::Object> FocusLook;

    // The toggle state behind the inactive looks; setting it shows the released look.
    bool Active() const { return toggleActive; }
    void SetActive(bool value);
    // A tilt of "Content" for TV remotes; ignored while pressed.
    engine::Vector3 FocusRotation() const { return focusRotation; }
    void SetFocusRotation(const engine::Vector3& value);
    // Eases the tilt back to zero over 0.2 s of real time.
    void AnimateResetFocusRotation();

    bool Pressed() const { return pressed; }
    GuiScroll* Scroll() const;
    engine::Object* Content() const { return content.Get(); }

    // Shows the released look.
    void Reset();
    // Creates "Content" once and moves every child without a timeline under it.
    void CreateContentTransform();
    void ApplyHighlight();
    void ResetHighlight();
    void SetHighlightRenderer();

    void OnCreated() override;
    void OnStarted() override;
    void OnTick() override;
    void OnActivated() override;
    // Looks for the enclosing scroll again (in place of the view's parent search).
    void OnParentChanged() override;
    bool OnTouchBegan(int index, const engine::Vector3& position) override;
    bool OnTouchEnded(int index, const engine::Vector3& position, bool inside) override;
    void OnTouchCancel(int index) override;
    // The hover hooks also come with the focus: the focus look follows the focus, not the pointer.
    void OnHoverBegan(const engine::Vector3& position) override { UpdateFocusLook(); }
    void OnHoverEnded(const engine::Vector3& position) override { UpdateFocusLook(); }

private:
    void FindScroll();
    void UpdateFocusLook();
    void ApplyFocusRotation(const engine::Vector3& value);
    engine::Routine ResetFocusRotationRoutine();

    engine::MaterialPropertyBlock highlightPropertyBlock;
    bool pressed = false;
    bool toggleActive = false;
    engine::Vector3 focusRotation;
    engine::RoutineHandle focusRotationRoutine;
    int touchIndex = 0;
    engine::Vector3 touchStart;
    engine::Ref<engine::Object> content;
    engine::Ref<GuiScroll> scroll;
};

// A dialog's answer to the back request: the way out a tap would take. Runs the Click of its No,
// Cancel or Back button, when it is there and has one; the request counts as taken either way.
bool ClickOnBack(GuiButton* button);

}  // namespace game
