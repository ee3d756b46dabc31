/*
 * Turns touches and wheel turns into an offset and places the content at ContentOrigin plus that
 * offset. A touch feeds its positions to the velocity tracker and moves the offset through
 * Elastic; the lift reads the tracked velocity and starts Inertia, a routine that advances one
 * AxisGlide per enabled axis each frame. Separately, OnTick eases offset toward TargetOffset,
 * which is how the wheel and ScrollToView move the list. Drags and glides therefore write offset
 * and TargetOffset together, so the two movers do not fight. Pixels become local units through
 * ZScale divided by the object's world scale.
 */
#include "ui/GuiScroll.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/InputSystem.h"
#include "engine/loop/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "game/Tween.h"
#include "ui/Gui.h"

namespace game {

namespace {
constexpr float Pi = 3.14159265358979f;
// Target and offset closer than this (squared) are at rest.
constexpr float RestDistanceSquared = 9.9999994e-11f;
// Closer than this the offset snaps to the target.
constexpr float SnapDistance = 0.05f;
constexpr float TargetSmoothTime = 0.2f;
// The margin the focus leaves between a button and the window's edge, in the window's units.
constexpr float ViewMargin = 2;

float Sign(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}

float ElasticAxis(float value, float target, float move, float resistance) {
    if (value != target && Sign(move) == Sign(value - target)) {
        const float beyond = std::min(std::abs(value - target) / resistance, 1.0f);
        move *= std::max((std::cos(beyond * Pi) + 1) / 2, 0.0f);
    }
    return value + move;
}

float& Axis(engine::Vector3& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

// Velocity tracker.

int VelocityTracker::Count() const {
    // A time of zero ends the list, which is why Reset needs to clear only the first entry.
    int n = 0;
    while (n < NUM_PAST && pastTime[static_cast<size_t>(n)] != 0)
        ++n;
    return n;
}

void VelocityTracker::AddPoint(float x, float y, float time) {
    int n = Count();
    int drop = -1;
    for (int i = 0; i < n; ++i) {
        if (pastTime[static_cast<size_t>(i)] < time - LONGEST_PAST_TIME) drop = i;
    }
    // A full list with nothing stale gives up its oldest sample, which keeps the write below
    // within the arrays.
    if (n == NUM_PAST && drop < 0) drop = 0;
    if (drop == n) drop -= 1;
    if (drop >= 0) {
        // With five samples and drop 2, the entries from index 3 on move to the front and n
        // becomes 2, the slot for the new sample.
        const auto from = static_cast<size_t>(drop + 1);
        const size_t count = static_cast<size_t>(NUM_PAST - 1 - drop);
        std::copy_n(pastX.begin() + static_cast<long>(from), count, pastX.begin());
        std::copy_n(pastY.begin() + static_cast<long>(from), count, pastY.begin());
        std::copy_n(pastTime.begin() + static_cast<long>(from), count, pastTime.begin());
        n -= drop + 1;
    }
    const auto at = static_cast<size_t>(n);
    pastX[at] = x;
    pastY[at] = y;
    pastTime[at] = time;
    // The shift leaves old times behind the new sample; this zero keeps Count from taking them in.
    // A full array needs no end mark.
    if (n + 1 < NUM_PAST) pastTime[at + 1] = 0;
}

engine::Vector2 VelocityTracker::ComputeCurrentVelocity(int units) const {
    return ComputeCurrentVelocity(units, std::numeric_limits<float>::max());
}

engine::Vector2 VelocityTracker::ComputeCurrentVelocity(int units, float maxVelocity) const {
    int n = Count();
    // The newest sample is left out once there are enough: it is often the lift itself.
    if (n > 3) n -= 1;
    if (n < 2) return engine::Vector2::Zero();
    float ex = 0;
    float ey = 0;
    // Each velocity is measured from the oldest kept sample, and each later one weighs half in the
    // result. Positions 0, 1 and 3 at 0.1 s steps give 10 and 15, so 12.5 with units 1. A result
    // of zero counts as not yet set.
    for (int i = 1; i < n; ++i) {
        const auto k = static_cast<size_t>(i);
        const float dt = pastTime[k] - pastTime[0];
        if (dt == 0) continue;
        const float vx = (pastX[k] - pastX[0]) / dt * static_cast<float>(units);
        const float vy = (pastY[k] - pastY[0]) / dt * static_cast<float>(units);
        ex = ex == 0 ? vx : (ex + vx) / 2;
        ey = ey == 0 ? vy : (ey + vy) / 2;
    }
    return {std::clamp(ex, -maxVelocity, maxVelocity), std::clamp(ey, -maxVelocity, maxVelocity)};
}

// The scroll.

void GuiScroll::OnStarted() {
    GuiView::OnStarted();
    if (!Content && !Owner().Children().empty()) Content = Owner().Children().front();
    // The origin must be taken before started lets UpdateContentPosition write, or the content
    // would be placed from an origin not yet measured. This also clears an offset set before the
    // start.
    ResetContentOrigin();
    started = true;
    UpdateContentPosition();
}

engine::BoxCollider2D* GuiScroll::Box() const {
    if (!boxCollider) boxCollider = Owner().GetComponent<engine::BoxCollider2D>();
    return boxCollider.Get();
}

engine::Bounds GuiScroll::Window() const {
    const engine::BoxCollider2D* box = Box();
    if (!box) return {Owner().LocalPosition(), engine::Vector3::Zero()};
    const engine::Vector3 centre = Owner().LocalPosition() + engine::Vector3(box->Offset.x, box->Offset.y, 0);
    return {centre, engine::Vector3(box->Size.x, box->Size.y, 0)};
}

float GuiScroll::ZScale() const {
    const Gui* gui = Gui::HasInstance() ? &Gui::Instance() : nullptr;
    const engine::Camera* camera = gui ? gui->GuiCamera.Get() : nullptr;
    if (!camera || camera->PixelHeight() <= 0) return 1;
    return 2 * camera->OrthographicSize() / static_cast<float>(camera->PixelHeight());
}

float GuiScroll::TrackerScale() const {
    const float scale = Owner().LossyScale().x;
    // The extra tenth makes a fling start slightly faster than the finger moved.
    return scale == 0 ? 0 : ZScale() / scale * 1.1f;
}

// Content 300 wide in a window 100 wide may move from -200 to 0; content smaller than the window
// is pinned at 0. An axis that is switched off keeps its value.
engine::Vector3 GuiScroll::ClampOffset(engine::Vector3 t) const {
    const engine::Bounds window = Window();
    if (Horizontal) t.x = std::clamp(t.x, -std::max(ContentSize.x - 2 * window.Extents.x, 0.0f), 0.0f);
    if (Vertical) t.y = std::clamp(t.y, 0.0f, std::max(ContentSize.y - 2 * window.Extents.y, 0.0f));
    return t;
}

engine::Vector3 GuiScroll::Elastic(const engine::Vector3& value, const engine::Vector3& target,
                                   engine::Vector2 diff) const {
    return {ElasticAxis(value.x, target.x, diff.x, MaxOffset),
            ElasticAxis(value.y, target.y, diff.y, MaxOffset), value.z};
}

void GuiScroll::ResetContentOrigin() {
    if (engine::Object* content = Content.Get()) ContentOrigin = content->LocalPosition();
    offset = engine::Vector3::Zero();
    TargetOffset = engine::Vector3::Zero();
}

void GuiScroll::Stop() {
    if (inertiaRoutine.IsRunning()) StopRoutine(inertiaRoutine);
    inertiaRoutine = {};
}

void GuiScroll::UpdateContentPosition() {
    if (!started) return;
    if (engine::Object* content = Content.Get()) content->SetLocalPosition(ContentOrigin + offset);
}

bool GuiScroll::OnTouchBegan(int index, const engine::Vector3& position) {
    return OnTouchBeganInternal(index, position, true);
}

// With grab false the pressed button keeps the touch and has to drive OnTouchMove itself, as
// OnTick does so only for a grabbed touch.
bool GuiScroll::OnTouchBeganInternal(int index, const engine::Vector3& position, bool grab) {
    previousPosition = position;
    touchIndex = index;
    touchBegan = engine::Time::GameTime();
    if (grab && Gui::HasInstance()) Gui::Instance().GrabTouch(this, index);
    velocityTracker.Reset();
    const float scale = TrackerScale();
    velocityTracker.AddPoint(position.x * scale, position.y * scale, touchBegan);
    // A running glide goes on: the first drag steps decide.
    return true;
}

void GuiScroll::OnTouchMove() {
    if (!Gui::HasInstance()) return;
    const engine::Vector3 p = Gui::Instance().GetTouchPosition(touchIndex);
    const float scale = TrackerScale();
    // Sampled even while a glide is left running, so a quick flick still has a velocity at the
    // lift.
    velocityTracker.AddPoint(p.x * scale, p.y * scale, engine::Time::GameTime());
    if (engine::Time::GameTime() - touchBegan > DragDelay) {
        Stop();
    } else if (inertiaRoutine.IsRunning()) {
        // A touch on a gliding list lets it glide a moment: a tap to stop it should not jerk it.
        previousPosition = p;
        return;
    }
    const float world = Owner().LossyScale().x;
    if (world == 0) return;
    const float units = ZScale() / world;
    const engine::Vector2 d(Horizontal ? (p.x - previousPosition.x) * units : 0,
                            Vertical ? (p.y - previousPosition.y) * units : 0);
    offset = Elastic(offset, ClampOffset(offset), d);
    TargetOffset = offset;
    UpdateContentPosition();
    previousPosition = p;
}

bool GuiScroll::OnTouchEnded(int index, const engine::Vector3& position, bool inside) {
    const engine::Vector2 v = velocityTracker.ComputeCurrentVelocity(1);
    vel = engine::Vector3(v.x, v.y, 0);
    // Started even at zero speed, since the routine also brings content released out of range
    // back.
    inertiaRoutine = StartRoutine(Inertia(vel));
    return true;
}

void GuiScroll::OnTick() {
    GuiView::OnTick();
    if (Gui::HasInstance() && Gui::Instance().IsGrabbing(this)) OnTouchMove();
    Wheel();
    // A drag or glide step leaves no gap, so the easing acts only on a target set from elsewhere.
    const engine::Vector3 gap = TargetOffset - offset;
    if (gap.SqrMagnitude() < RestDistanceSquared) return;
    if (gap.Magnitude() < SnapDistance) {
        offset = TargetOffset;
    } else {
        offset =
            engine::Vector3::SmoothDamp(offset, TargetOffset, OffsetVelocity, TargetSmoothTime,
                                        std::numeric_limits<float>::infinity(), engine::Time::DeltaTime());
    }
    UpdateContentPosition();
}

// The desktop's wheel over the window moves the target within range: the wheel scrolls, it does not
// pull past the ends.
void GuiScroll::Wheel() {
    if (!Gui::HasInstance() || !Visible()) return;
    const engine::Input& input = engine::InputSystem::Get().Current();
    const engine::Vector2 turn = input.MouseScrollDelta();
    if (turn.x == 0 && turn.y == 0) return;
    Gui& gui = Gui::Instance();
    const engine::Vector2 mouse = input.MousePosition();
    GuiView* under = gui.FindViewInPosition(engine::Vector3(mouse.x, mouse.y, 0));
    bool over = false;
    for (GuiView* v = under; v && !over; v = v->Parent())
        over = v == this;
    const float world = Owner().LossyScale().x;
    if (!over || world == 0) return;
    const float step = WheelPixels * ZScale() / world;
    // Starts from the target, not the offset, so quick notches add up while the content is still
    // easing.
    engine::Vector3 target = TargetOffset;
    if (Vertical) {
        target.y -= turn.y * step;
        if (Horizontal) target.x += turn.x * step;
    } else if (Horizontal) {
        target.x += (turn.y + turn.x) * step;
    }
    // A running glide writes TargetOffset each frame and would overwrite the new target.
    Stop();
    TargetOffset = ClampOffset(target);
}

void GuiScroll::ScrollToView(GuiView& view) {
    const engine::Bounds item = view.ColliderBounds();
    const engine::Bounds window = ColliderBounds();
    const float scale = Owner().LossyScale().y;
    if (scale == 0) return;
    const float margin = ViewMargin * scale;
    float a = 0;
    // Bounds are in world units, hence the final division by scale. With scale 0.5, an item top at
    // 12 over a window top at 10 gives a = -3 and puts the target 6 units below the offset. A view
    // sticking out at both ends is aligned by its top.
    if (item.Max().y > window.Max().y) {
        a = window.Max().y - item.Max().y - margin;
    } else if (item.Min().y < window.Min().y) {
        a = window.Min().y - item.Min().y + margin;
    }
    TargetOffset = offset + engine::Vector3(0, a / scale, 0);
}

void GuiScroll::SetAxis(int axis, float value) {
    Axis(offset, axis) = value;
    Axis(TargetOffset, axis) = value;
    UpdateContentPosition();
}

// Phases only move forward, from Start to Done. A change of phase falls through or calls Advance
// again, so the next phase acts in the same frame.
bool GuiScroll::AxisGlide::Advance(GuiScroll& scroll) {
    engine::Vector3 now = scroll.offset;
    engine::Vector3 inRange = scroll.ClampOffset(now);
    const float o = Axis(now, axis);
    const float c = Axis(inRange, axis);
    switch (phase) {
        case Phase::Start:
            sign = Sign(v);
            if (o != c && v * sign <= scroll.InertiaStopSpeed) {
                phase = Phase::Settle;
                return Advance(scroll);
            }
            accel = -sign * scroll.Deacceleration;
            phase = Phase::Glide;
            [[fallthrough]];
        case Phase::Glide:
            if (v * sign > scroll.InertiaStopSpeed) {
                // Out of range the braking grows with each step, by default from 50 to 125, then
                // 312.5, so an overshoot ends quickly.
                if (o != c) accel *= scroll.OverScrollAccelMultiplier;
                scroll.SetAxis(axis, o + v * engine::Time::FixedDeltaTime());
                v += accel * engine::Time::DeltaTime();
                return true;
            }
            v = 0;
            phase = Phase::Settle;
            return Advance(scroll);
        case Phase::Settle:
            if (o == c) {
                phase = Phase::Done;
                return false;
            }
            v = 0;
            startTime = engine::Time::GameTime();
            start = o;
            end = c;
            phase = Phase::Bounce;
            [[fallthrough]];
        case Phase::Bounce: {
            const float elapsed = engine::Time::GameTime() - startTime;
            // Checked before the division, so a BounceTime of 0 snaps straight to the end.
            if (elapsed < scroll.BounceTime) {
                const float t = std::min(elapsed / scroll.BounceTime, 1.0f);
                const float eased = std::clamp(Tween::CircEaseInOut(t, 0, 1, 1), 0.0f, 1.0f);
                scroll.SetAxis(axis, start + (end - start) * eased);
                return true;
            }
            scroll.SetAxis(axis, c);
            phase = Phase::Done;
            return false;
        }
        case Phase::Done:
            return false;
    }
    return false;
}

engine::Routine GuiScroll::Inertia(engine::Vector3 velocity) {
    std::array<AxisGlide, 2> glides{};
    int count = 0;
    if (Horizontal) glides[static_cast<size_t>(count++)] = AxisGlide{.axis = 0, .v = velocity.x};
    if (Vertical) glides[static_cast<size_t>(count++)] = AxisGlide{.axis = 1, .v = velocity.y};
    for (;;) {
        bool running = false;
        // Advance stands before running in the "or": the other way round, a moving first axis
        // would keep the second from advancing.
        for (int i = 0; i < count; ++i)
            running = glides[static_cast<size_t>(i)].Advance(*this) || running;
        if (!running) co_return;
        co_await engine::NextFrame{};
    }
}

}  // namespace game
