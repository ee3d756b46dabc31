#include "ui/Gui.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Bounds.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "game/Layer.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "player/GameInput.h"
#include "ui/BombButton.h"
#include "ui/ConfirmExitView.h"
#include "ui/GuiButton.h"
#include "ui/GuiScroll.h"
#include "ui/GuiView.h"
#include "ui/GuiViews.h"
#include "ui/ItemsView.h"
#include "ui/PauseButtonView.h"
#include "ui/RateUsView.h"
#include "ui/StartView.h"
#include "ui/WarningDialog.h"

namespace game {

namespace {
constexpr int SubmitAction = 5;
constexpr float ConeDot = 0.49999997f;  // within 60 degrees of the direction

engine::Rect ScreenRect(const engine::Bounds& b) {
    return engine::Rect::MinMaxRect(b.Min().x, b.Min().y, b.Max().x, b.Max().y);
}

// Whether a's rectangle holds b's, edges included.
bool Covers(const engine::Bounds& a, const engine::Bounds& b) {
    return a.Max().x >= b.Max().x && a.Max().y >= b.Max().y && a.Min().x <= b.Min().x &&
           a.Min().y <= b.Min().y;
}

int Depth(const engine::Object& o) {
    int depth = 0;
    for (const engine::Object* p = o.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}

void MoveLayer(engine::Object& o, int from, int to) {
    if (o.Layer() == from) o.SetLayer(to);
    for (engine::Object* child : o.Children())
        MoveLayer(*child, from, to);
}

bool IsWithin(const GuiView* view, const GuiView* ancestor) {
    for (const GuiView* v = view; v; v = v->Parent()) {
        if (v == ancestor) return true;
    }
    return false;
}

// In play the moves steer the character: the head-up display's buttons are no menu to walk.
bool CharacterTakesMoves() {
    const Digger* player = DiggerHost::Player();
    return player && player->TakesMoves();
}
}  // namespace

engine::Vector3 Gui::DirectionToVector(Direction direction) {
    switch (direction) {
        case Direction::Up:
            return engine::Vector3::Up();
        case Direction::Left:
            return engine::Vector3::Left();
        case Direction::Right:
            return engine::Vector3::Right();
        case Direction::Down:
            return engine::Vector3::Down();
    }
    return engine::Vector3::Zero();
}

// Lifecycle.

void Gui::OnCreated() {
    SceneSingleton<Gui>::OnCreated();
    touches.reserve(InitialTouchCapacity);
    ready = true;
}

void Gui::OnStarted() {
    Views = GetComponent<GuiViews>();
    enabled = true;
    guiLayer = engine::Layers::NameToLayer("Gui");
    // The views' colliders sit on the GUI's own layers, whichever of them the scene uses.
    guiMask = engine::Layers::GetMask("UI", "UISingle");
    if (guiLayer >= 0) guiMask |= Layer::MaskOf(guiLayer);
    gamepadPlayer = &engine::InputSystem::Get().Controllers().SystemPlayer();
}

void Gui::OnDestroyed() {
    if (Views && &Views->Owner() == &Owner()) Views.Reset();
    SceneSingleton<Gui>::OnDestroyed();
}

void Gui::OnAppFocus(bool focused) {
    if (focused) return;
    // Whatever was held when the window lost focus is let go without a click.
    CancelGrabTouches();
    mouseButtonDown = false;
    submitView.Reset();
}

void Gui::RunOnReady(std::function<void()> action) {
    StartRoutine(RunOnReadyRoutine(std::move(action)));
}

engine::Routine Gui::RunOnReadyRoutine(std::function<void()> action) {
    while (!ready)
        co_await engine::NextFrame{};
    if (action) action();
}

void Gui::HideAll() {
    std::vector<engine::Object*> kids = Owner().Children();
    for (engine::Object* child : kids) {
        if (auto* view = child->GetComponent<GuiView>()) view->Hide();
    }
}

void Gui::SetOnlyTouchView(GuiView* view) {
    onlyTouchView = view;
    if (GameInput::HasInstance()) GameInput::Instance().SetEnabled(true);
}

void Gui::SetOnlyVisibleView(GuiView* view) {
    const int ui = engine::Layers::NameToLayer("UI");
    const int single = engine::Layers::NameToLayer("UISingle");
    if (ui < 0 || single < 0) {
        engine::Log::Error("A single visible view needs the layers \"UI\" and \"UISingle\"", &Owner());
        return;
    }
    if (GuiView* previous = onlyVisibleView.Get()) MoveLayer(previous->Owner(), single, ui);
    onlyVisibleView = view;
    if (view) MoveLayer(view->Owner(), ui, single);
    if (engine::Camera* camera = GuiCamera.Get()) camera->SetCullingMask(Layer::MaskOf(view ? single : ui));
}

// Per frame.

bool Gui::DialogOpen() const {
    return Views && Views->WarningDialog && Views->WarningDialog->IsOpened();
}

void Gui::OnTick() {
    if (DialogOpen()) {
        // The dialog takes no part in the dispatch, and a touch that ends under it is never seen:
        // let go of the grabs now rather than refuse every touch after it closes.
        if (IsGrabbingAny()) CancelGrabTouches();
        submitView.Reset();
        return;
    }
    UpdateTouch();

    const engine::Input& input = engine::Input::Current();
    const bool pressed = input.GetKeyDown(engine::KeyCode::Space) ||
                         (gamepadPlayer && gamepadPlayer->GetButtonDown(SubmitAction));
    const bool released =
        input.GetKeyUp(engine::KeyCode::Space) || (gamepadPlayer && gamepadPlayer->GetButtonUp(SubmitAction));
    if (pressed) SubmitPressed();
    if (released) SubmitReleased();
}

void Gui::OnLateTick() {
    // After the screens and their timelines have had their say for this frame.
    if (!DialogOpen()) KeepFocus();
}

void Gui::SubmitPressed() {
    GuiView* focus = focusView.Get();
    // A hiding screen, a closed gate or a screen over the button takes no submit, just as they take
    // no touch.
    if (!focus || !focus->Owner().ActiveInHierarchy() || !CanTouch(focus) || IsCovered(*focus)) return;
    const engine::Vector3 centre = focus->Bounds().Center;
    submitView = focus;
    // The press stands still where it began, whatever the mouse does meanwhile.
    FindTouch(0).Position = centre;
    focus->OnTouchBegan(0, centre);
}

void Gui::SubmitReleased() {
    GuiView* focus = focusView.Get();
    if (focus && !focus->Owner().ActiveInHierarchy()) focus = nullptr;
    GuiView* pressed = submitView.Get();
    submitView.Reset();
    // A press whose view went away, or lost the focus, before the release must not keep touch 0.
    if (pressed && pressed != focus && FindGrabTouch(0) == pressed) {
        pressed->OnTouchCancel(0);
        ReleaseGrabTouch(0);
    }
    if (focus) {
        focus->OnTouchEnded(0, focus->Bounds().Center, true);
        ReleaseGrabTouch(0);
        return;
    }
    engine::Object* bombObject = Views && Views->ItemsView ? Views->ItemsView->BombsButton.Get() : nullptr;
    if (bombObject && bombObject->ActiveInHierarchy()) {
        if (auto* bomb = bombObject->GetComponent<BombButton>()) bomb->OnClick();
    }
}

void Gui::UpdateTouch() {
    CheckJoystick();
    const engine::Input& input = engine::Input::Current();
    if (input.TouchCount() == 0) {
        if (supportsTouch) return;
        const engine::Vector2 m = input.MousePosition();
        const engine::Vector3 pointer{m.x, m.y, 0};
        if (input.GetMouseButtonDown(engine::MouseButton::Left)) {
            TouchBegan(0, pointer);
            mouseButtonDown = true;
        } else if (input.GetMouseButtonUp(engine::MouseButton::Left) ||
                   (mouseButtonDown && !input.GetMouseButton(engine::MouseButton::Left))) {
            TouchEnded(0, pointer);
            mouseButtonDown = false;
        }
        if (!submitView) FindTouch(0).Position = pointer;
        UpdateHover(pointer);
        return;
    }
    supportsTouch = true;
    for (const engine::Touch& touch : input.Touches()) {
        const engine::Vector3 p{touch.Position.x, touch.Position.y, 0};
        switch (touch.Phase) {
            case engine::TouchPhase::Began:
                TouchBegan(touch.FingerId, p);
                break;
            case engine::TouchPhase::Ended:
                TouchEnded(touch.FingerId, p);
                break;
            case engine::TouchPhase::Canceled:
                TouchCancelled(touch.FingerId);
                break;
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                break;
        }
        FindTouch(touch.FingerId).Position = p;
    }
}

void Gui::CheckJoystick() {
    if (!gamepadPlayer || CharacterTakesMoves()) return;
    if (gamepadPlayer->GetButtonDown(0)) FocusNextButton(Direction::Left);
    if (gamepadPlayer->GetButtonDown(1)) FocusNextButton(Direction::Right);
    if (gamepadPlayer->GetButtonDown(3)) FocusNextButton(Direction::Down);
    if (gamepadPlayer->GetButtonDown(2)) FocusNextButton(Direction::Up);
}

// Touches.

void Gui::TouchBegan(int index, const engine::Vector3& point) {
    if (IsGrabbingAny()) return;
    GuiView* under = FindViewInPosition(point);
    if (!under) return;
    bool handled = false;
    for (engine::Ref<GuiView> v = under; v; v = v->Parent()) {
        handled = CanTouch(v.Get()) && v->OnTouchBegan(index, point);
        if (handled) break;
    }
    touchHandled = handled;
}

void Gui::TouchEnded(int index, const engine::Vector3& point) {
    GuiView* grab = FindTouch(index).Grab.Get();
    GuiView* under = FindViewInPosition(point);
    GuiView* target = grab ? grab : under;
    if (target) {
        bool handled = false;
        for (engine::Ref<GuiView> v = target; v; v = v->Parent()) {
            handled = CanTouch(v.Get()) && v->OnTouchEnded(index, point, under == v.Get());
            if (handled) break;
        }
        touchHandled = handled;
    }
    ReleaseGrabTouch(index);
    touchHandled = false;
}

void Gui::TouchCancelled(int index) {
    // A touch the platform took away never ends; its grab must not outlive it.
    for (size_t i = 0; i < touches.size(); ++i) {
        if (touches[i].Id != index) continue;
        if (GuiView* grab = touches[i].Grab.Get()) {
            touches[i].Grab.Reset();
            grab->OnTouchCancel(index);
        }
        return;
    }
}

Gui::Touch& Gui::FindTouch(int index) {
    for (Touch& t : touches) {
        if (t.Id == index) return t;
    }
    for (Touch& t : touches) {
        if (!t.Grab) {
            t.Id = index;
            t.Grab.Reset();
            t.Position = engine::Vector3::Zero();
            return t;
        }
    }
    touches.push_back(Touch{index, {}, engine::Vector3::Zero()});
    if (touches.size() > TouchesWarningCount)
        engine::Log::Error("Touches array is too large: " + std::to_string(touches.size()) + " items.",
                           &Owner());
    return touches.back();
}

void Gui::GrabTouch(GuiView* view, int index) {
    FindTouch(index).Grab = view;
}

void Gui::ReleaseGrabTouch(int index) {
    FindTouch(index).Grab.Reset();
}

GuiView* Gui::FindGrabTouch(int index) {
    return FindTouch(index).Grab.Get();
}

void Gui::CancelGrabTouches() {
    // By index: a cancelled view may grab again and grow the table.
    for (size_t i = 0; i < touches.size(); ++i) {
        GuiView* grab = touches[i].Grab.Get();
        if (!grab) continue;
        grab->OnTouchCancel(touches[i].Id);
        touches[i].Grab.Reset();
    }
}

bool Gui::IsGrabbing(const GuiView* view) const {
    if (!view) return false;
    return std::any_of(touches.begin(), touches.end(),
                       [view](const Touch& t) { return t.Grab.Get() == view; });
}

bool Gui::IsGrabbingAny() const {
    return std::any_of(touches.begin(), touches.end(),
                       [](const Touch& t) { return static_cast<bool>(t.Grab); });
}

engine::Vector3 Gui::GetTouchPosition(int index) {
    return FindTouch(index).Position;
}

GuiView* Gui::FindViewInPosition(const engine::Vector3& point) {
    // Off-screen markers and broken positions find nothing.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
    engine::Camera* camera = GuiCamera.Get();
    if (!camera) return nullptr;
    const engine::Ray ray = camera->ScreenPointToRay(point);
    const int n = engine::Physics2D::RaycastNonAlloc(ray.Origin.XY(), ray.Direction.XY(), hits.data(),
                                                     HitCapacity, RayDistance, guiMask);
    // Every hit contains the point, so the cast cannot tell them apart: the one nearest the camera
    // comes first, and of views in one plane the deeper one, so a button wins over its screen and
    // the touch bubbles up from there.
    const engine::Vector3 eye = camera->Owner().Position(), forward = camera->Owner().Forward();
    for (int i = 0; i < n; ++i) {
        const engine::Object& o = hits[static_cast<size_t>(i)].Collider->Owner();
        hitOrder[static_cast<size_t>(i)] = {engine::Vector3::Dot(o.Position() - eye, forward), Depth(o), i};
    }
    std::sort(hitOrder.begin(), hitOrder.begin() + n);
    for (int k = 0; k < n; ++k) {
        engine::Collider* collider =
            hits[static_cast<size_t>(hitOrder[static_cast<size_t>(k)].index)].Collider;
        GuiView* view = collider->Owner().GetComponent<GuiView>();
        if (view && CanTouch(view)) return view;
    }
    return nullptr;
}

bool Gui::CanTouch(const GuiView* view) const {
    if (!enabled || !view || !view->TouchEnabledInHierarchy()) return false;
    const GuiView* only = onlyTouchView.Get();
    if (!only) return true;
    for (const GuiView* v = view; v; v = v->Parent()) {
        if (v == only) return true;
    }
    return false;
}

bool Gui::IsCovered(GuiView& view) {
    engine::Camera* camera = GuiCamera.Get();
    if (!camera) return false;
    view.UpdateBounds(*camera);
    GuiView* top = FindViewInPosition(view.Bounds().Center);
    // A touch there that bubbles up to the view reaches it; one that lands on the view's own screen
    // (where the view itself takes none) meets nothing nearer either.
    return top && !IsWithin(top, &view) && !IsWithin(&view, top);
}

void Gui::UpdateHover(const engine::Vector3& point) {
    if (FindGrabTouch(0)) return;
    GuiView* view = FindViewInPosition(point);
    GuiView* previous = hover.Get();
    if (view == previous) return;
    if (view) view->OnHoverBegan(point);
    if (previous) previous->OnHoverEnded(point);
    hover = view;
}

// Focus.

void Gui::UpdateFocus(GuiView* view, bool scrollEnabled) {
    GuiView* previous = focusView.Get();
    if (view == previous) return;
    // Set before the hooks, so that a view can tell its focus from the pointer's hover.
    focusView = view;
    if (view) view->OnHoverBegan(engine::Vector3::Zero());
    if (previous) previous->OnHoverEnded(engine::Vector3::Zero());
    std::erase_if(focusHistory, [view](const engine::Ref<GuiView>& v) { return !v || v.Get() == view; });
    if (previous) {
        focusHistory.push_back(previous);
        if (focusHistory.size() > FocusHistoryLength) focusHistory.erase(focusHistory.begin());
    }
    if (scrollEnabled && view) {
        for (GuiView* v = view; v; v = v->Parent()) {
            if (auto* scroll = v->Owner().GetComponent<GuiScroll>()) {
                scroll->ScrollToView(*view);
                break;
            }
        }
    }
    if (!FocusChanged.Empty()) FocusChanged.Invoke(focusView.Get());
}

void Gui::FocusNextButton(Direction direction) {
    buttonList.clear();
    engine::Camera* camera = GuiCamera.Get();
    engine::Object* all = Views ? Views->All.Get() : nullptr;
    if (!camera || !all) return;
    const float width = static_cast<float>(camera->PixelWidth());
    const float height = static_cast<float>(camera->PixelHeight());
    const engine::Rect screen(0, 0, width, height);

    // A button inside several nested views comes up once per view; the first time is what counts,
    // and those first times are the buttons in depth-first order.
    for (GuiButton* button : all->GetComponentsInChildren<GuiButton>()) {
        button->UpdateBounds(*camera);
        bool onScreen = ScreenRect(button->Bounds()).Overlaps(screen, true);
        if (GuiScroll* scroll = button->Scroll()) {
            scroll->UpdateBounds(*camera);
            onScreen = onScreen || ScreenRect(scroll->Bounds()).Overlaps(screen, true);
        }
        if (onScreen) buttonList.push_back(button);
    }

    GuiView* focus = focusView.Get();
    const engine::Vector2 reference =
        focus ? focus->Bounds().Center.XY() : engine::Vector2(width / 2, height / 2);

    // Buttons covered by a nearer button drop out, each tested against what is left of the list.
    for (size_t i = 0; i < buttonList.size();) {
        GuiButton* b = buttonList[i];
        bool covered = false;
        for (GuiButton* a : buttonList) {
            if (a == b || !a->Collider2D() || !Covers(a->Bounds(), b->Bounds())) continue;
            if ((b->Collider2D() && a->Owner().Position().z < b->Owner().Position().z) || b->Collider()) {
                covered = true;
                break;
            }
        }
        if (covered) {
            buttonList.erase(buttonList.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }

    const engine::Vector2 along = DirectionToVector(direction).XY();
    std::erase_if(buttonList, [&](GuiButton* b) {
        const engine::Vector2 to = (b->Bounds().Center.XY() - reference).Normalized();
        return engine::Vector2::Dot(to, along) < ConeDot;
    });
    std::erase_if(buttonList, [&](GuiButton* b) { return !CanFocus(*b); });

    const bool vertical = direction == Direction::Up || direction == Direction::Down;
    GuiButton* best = nullptr;
    float bestScore = 0;
    for (GuiButton* b : buttonList) {
        if (b == focus) continue;
        const float dx = std::fabs(b->Bounds().Center.x - reference.x);
        const float dy = std::fabs(b->Bounds().Center.y - reference.y);
        const float score = vertical ? 2 * dx + dy : dx + 2 * dy;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    if (best) UpdateFocus(best, true);
}

bool Gui::CanFocus(GuiButton& button) {
    const bool plain = typeid(button) == typeid(GuiButton);
    if (!button.Focusable || !CanTouch(&button) || (plain && !button.Click && !button.Down && !button.Up))
        return false;
    return !IsCovered(button);
}

bool Gui::IsStranded(const GuiView& view) const {
    return !view.Owner().ActiveInHierarchy() || !view.TouchEnabledInHierarchy();
}

void Gui::KeepFocus() {
    GuiView* focus = focusView.Get();
    // While touches are switched off (a service at work) nothing loses its place.
    if (!focus || !enabled || !IsStranded(*focus)) return;
    // The screens moved this frame; the look for a new place must see them where they are now.
    engine::Physics2D::SyncTransforms();
    GuiView* next = nullptr;
    // Another button of the screen it is on, while that screen stays: the run choices in place of Play.
    GuiView* screen = focus->Parent();
    while (screen && !screen->Visible())
        screen = screen->Parent();
    if (screen && !screen->Hiding()) {
        for (GuiButton* b : screen->Owner().GetComponentsInChildren<GuiButton>()) {
            if (b != focus && CanFocus(*b)) {
                next = b;
                break;
            }
        }
    }
    // Else back to the latest earlier focus that can take it: the button that opened a closed screen.
    for (size_t i = focusHistory.size(); !next && i-- > 0;) {
        GuiView* earlier = focusHistory[i].Get();
        if (earlier && earlier != focus && !IsStranded(*earlier) && !IsCovered(*earlier)) next = earlier;
    }
    UpdateFocus(next, true);
    std::erase_if(focusHistory, [focus](const engine::Ref<GuiView>& v) { return !v || v.Get() == focus; });
}

// Back request.

GuiView* Gui::FindMenuButtonHandler() {
    if (!ready) return nullptr;
    // A stand-in of the platform's, up over everything, is where the player is: it answers first.
    if (GuiView* only = onlyTouchView.Get(); only && only->HandlesMenuButton()) return only;
    for (GuiView* v = focusView.Get(); v; v = v->Parent()) {
        if (v->HandlesMenuButton()) return v;
    }
    if (Views && Views->PauseButtonView && Views->PauseButtonView->HandlesMenuButton())
        return Views->PauseButtonView.Get();
    return nullptr;
}

void Gui::OnBackRequested() {
    if (GuiView* handler = FindMenuButtonHandler()) {
        handler->OnMenuButton();
        return;
    }
    ConfirmExitView* confirm = Views ? Views->ConfirmExit.Get() : nullptr;
    if (confirm && !confirm->Visible()) confirm->ShowAnimated();
}

}  // namespace game
