/*
 * Gives a view its button behaviour: a touch shows the pressed pose, grabs the touch and applies
 * the highlight, and its end or cancel undoes that. Children are moved under a "Content" object,
 * so press scale and tilt change that object and leave the button's own transform alone. The
 * pressed flag ties the steps together: it is set when a touch begins, lets the end of the touch
 * act, blocks tilting, and has the tick watch for a finger that should drag the enclosing scroll
 * instead.
 */
#include "ui/GuiButton.h"

#include "engine/anim/Timeline.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "game/Tween.h"
#include "ui/Gui.h"
#include "ui/GuiScroll.h"

namespace game {

namespace {
constexpr const char* LightRampKey = "_LightRamp";
constexpr float TiltDegrees = 5;
constexpr float TiltShift = 0.06f;
// Compared with a squared length, so a tilt shorter than about 0.00001 counts as none.
constexpr float NoTilt = 9.9999994e-11f;

// Copied before the call: an action may replace itself (screens clear their buttons once chosen).
void RunAction(const std::function<void()>& action) {
    if (!action) return;
    auto copy = action;
    copy();
}
}  // namespace

void GuiButton::OnCreated() {
    GuiView::OnCreated();
    // A renderer on the button itself would not follow the press scale or tilt, since only
    // children move under the content object.
    if (Owner().GetComponent<engine::Renderer>())
        engine::Log::Error("GuiButton " + Owner().Name() + " has renderer", &Owner());
    CreateContentTransform();
}

void GuiButton::CreateContentTransform() {
    if (content) return;
    // Listed before the content object exists, so that object is not among the children to be
    // moved into it.
    std::vector<engine::Object*> kids = Owner().Children();
    engine::Object* made = engine::Object::Create("Content", &Owner());
    made->SetLocalPosition(engine::Vector3::Zero());
    made->SetLocalRotation(engine::Quaternion::Identity());
    made->SetLocalScale(engine::Vector3::One());
    made->SetLayer(Owner().Layer());
    content = made;
    for (engine::Object* child : kids) {
        // Children with a timeline stay directly under the button and so take neither press scale
        // nor tilt.
        if (!child->GetComponent<engine::Timeline>()) child->SetParent(made, true);
    }
}

void GuiButton::OnStarted() {
    GuiView::OnStarted();
    FindScroll();
    UpdateFocusLook();
}

void GuiButton::UpdateFocusLook() {
    engine::Object* look = FocusLook.Get();
    if (!look) return;
    const bool focused = Gui::HasInstance() && Gui::Instance().FocusView() == this;
    if (look->ActiveSelf() != focused) look->SetActive(focused);
}

void GuiButton::FindScroll() {
    // The search starts at the parent, so a scroll on the button's own object is not picked.
    engine::Object* above = Owner().Parent();
    scroll = above ? above->GetComponentInParent<GuiScroll>(true) : nullptr;
}

void GuiButton::OnParentChanged() {
    FindScroll();
}

GuiScroll* GuiButton::Scroll() const {
    return scroll.Get();
}

void GuiButton::OnActivated() {
    Reset();
}

void GuiButton::SetActive(bool value) {
    toggleActive = value;
    Reset();
}

// Picks the resting pose: the last frame of the "up" sequence, else the first frame of the
// matching "down" one, whose last frame is the pressed pose. An inactive toggle with neither
// inactive sequence falls through to the normal pair.
void GuiButton::Reset() {
    if (HasSequence("LostFocus")) GoToLastFrameSingle("LostFocus");
    if (!toggleActive) {
        if (HasSequence("UpInactive")) {
            GoToLastFrame("UpInactive");
            return;
        }
        if (HasSequence("DownInactive")) {
            GoToFirstFrame("DownInactive");
            return;
        }
    }
    if (HasSequence("Up")) {
        GoToLastFrame("Up");
    } else if (HasSequence("Down")) {
        GoToFirstFrame("Down");
    }
}

bool GuiButton::OnTouchBegan(int index, const engine::Vector3& position) {
    if (!toggleActive && HasSequence("DownInactive")) {
        GoToLastFrame("DownInactive");
    } else if (HasSequence("Down")) {
        GoToLastFrame("Down");
    }
    RunAction(Down);
    Gui* gui = Gui::HasInstance() ? &Gui::Instance() : nullptr;
    if (gui) gui->GrabTouch(this, index);
    // Must come before pressed is set, because SetFocusRotation does nothing during a press.
    SetFocusRotation(engine::Vector3::Zero());
    pressed = true;
    ApplyHighlight();
    touchIndex = index;
    engine::Vector3 screen = Position();
    if (gui && gui->GuiCamera) screen = gui->GuiCamera->WorldToScreenPoint(Position());
    // The finger's offset from the button on screen: a touch at x 110 on a button at x 100 stores
    // 10.
    touchStart = position - screen;
    if (GuiScroll* s = scroll.Get()) s->OnTouchBeganInternal(index, position, false);
    return true;
}

bool GuiButton::OnTouchEnded(int index, const engine::Vector3& position, bool inside) {
    // A press that was cancelled or handed to the scroll ends here, without Click or Up.
    if (!pressed) return false;
    ResetHighlight();
    pressed = false;
    if (inside) {
        // Reset before Click, so a pose that the action sets is not overwritten afterwards.
        if (ResetOnClick) Reset();
        RunAction(Click);
        if (engine::AudioSource* sound = Sound.Get(); sound && sound->IsActiveAndEnabled()) sound->Play();
    } else {
        Reset();
    }
    RunAction(Up);
    return true;
}

// Runs neither Click nor Up, so a Down action is not always followed by an Up.
void GuiButton::OnTouchCancel(int index) {
    Reset();
    ResetHighlight();
    pressed = false;
}

void GuiButton::OnTick() {
    GuiView::OnTick();
    CreateContentTransform();
    if (engine::Object* c = content.Get())
        c->SetLocalScale(engine::Vector3::One() * (pressed ? PressedScale : 1.0f));

    GuiScroll* s = scroll.Get();
    if (!pressed || !s || !Gui::HasInstance()) return;
    Gui& gui = Gui::Instance();
    if (!gui.GuiCamera) return;
    // How far the finger went relative to the button since the press; the scroll carries the button,
    // so this is the movement the scroll has not followed yet.
    engine::Vector3 moved =
        gui.GetTouchPosition(touchIndex) - gui.GuiCamera->WorldToScreenPoint(Position()) - touchStart;
    // The limit is in pixels, inches times dots per inch. With a stored offset of 10, a finger at
    // 150 over a button still at 100 has moved 40; if the scroll has carried the button to 140, it
    // has moved 0.
    if (moved.Magnitude() > ScrollHandOverInches * engine::SystemInfo::ScreenDpi()) {
        // Cancelling comes first: it ends this button's press through OnTouchCancel, and done
        // after the new grab it would take the touch from the scroll too.
        gui.CancelGrabTouches();
        gui.GrabTouch(s, touchIndex);
    } else {
        s->OnTouchMove();
    }
}

// Highlight.

void GuiButton::SetHighlightRenderer() {
    if (!HighlightRamp) return;
    highlightPropertyBlock.Clear();
    highlightPropertyBlock.SetTexture(LightRampKey, HighlightRamp);
    // A renderer already set is kept; otherwise the first sprite or mesh renderer found is
    // remembered for later presses.
    if (HighlightRenderer) return;
    for (engine::Renderer* r : Owner().GetComponentsInChildren<engine::Renderer>()) {
        if (dynamic_cast<engine::SpriteRenderer*>(r) || dynamic_cast<engine::MeshRenderer*>(r)) {
            HighlightRenderer = r;
            return;
        }
    }
}

void GuiButton::ApplyHighlight() {
    SetHighlightRenderer();
    engine::Renderer* r = HighlightRenderer.Get();
    if (r && !highlightPropertyBlock.IsEmpty()) r->PropertyBlock().CopyFrom(highlightPropertyBlock);
}

void GuiButton::ResetHighlight() {
    // Only the highlight goes: animated values share the renderer's block.
    if (engine::Renderer* r = HighlightRenderer.Get()) r->PropertyBlock().Remove(LightRampKey);
}

// Tilt.

void GuiButton::SetFocusRotation(const engine::Vector3& value) {
    if (pressed) return;
    // A reset still running would overwrite the new tilt on its next frame.
    if (focusRotationRoutine.IsRunning()) focusRotationRoutine.Stop();
    ApplyFocusRotation(value);
}

void GuiButton::ApplyFocusRotation(const engine::Vector3& value) {
    if (engine::Object* c = content.Get()) {
        c->SetLocalEulerAngles({value.x * TiltDegrees, -value.y * TiltDegrees, 0});
        // Uses the rotation set just above, so the order matters. A value of (0.5, 1) turns by
        // (2.5, -5) degrees and shifts by (-0.03, 0.06) before the conversion.
        c->SetLocalPosition(c->InverseTransformDirection({-value.x * TiltShift, value.y * TiltShift, 0}));
    }
    focusRotation = value;
}

void GuiButton::AnimateResetFocusRotation() {
    if (!Owner().ActiveInHierarchy()) {
        ApplyFocusRotation(engine::Vector3::Zero());
        return;
    }
    // A reset already under way is left to finish, so repeated calls do not restart it.
    if (focusRotation.SqrMagnitude() >= NoTilt && !focusRotationRoutine.IsRunning())
        focusRotationRoutine = StartRoutine(ResetFocusRotationRoutine());
}

engine::Routine GuiButton::ResetFocusRotationRoutine() {
    const engine::Vector3 from = focusRotation;
    // Unscaled time keeps the easing going at normal speed when game time is slowed or paused.
    const float start = engine::Time::UnscaledTime();
    for (float elapsed = 0; elapsed < FocusResetSeconds; elapsed = engine::Time::UnscaledTime() - start) {
        float ratio = engine::Mathf::Clamp01(Tween::CubicEaseInOut(elapsed, 0, 1, FocusResetSeconds));
        ApplyFocusRotation(engine::Vector3::LerpUnclamped(from, engine::Vector3::Zero(), ratio));
        co_await engine::NextFrame{};
    }
    // The loop ends without applying the full ratio, so this lands exactly on zero; it also covers
    // a duration of zero.
    ApplyFocusRotation(engine::Vector3::Zero());
}

// Runs Click alone, with no pose, sound, Down or Up, and returns true even without a button or an
// action.
bool ClickOnBack(GuiButton* button) {
    if (button) RunAction(button->Click);
    return true;
}

}  // namespace game
