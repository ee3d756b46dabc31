#pragma once
// A view that drags a content object inside a window: the content follows the finger, can be pulled
// past its ends against an elastic resistance, glides on after the finger lifts, slows down and springs
// back into range. It also eases the content to a target offset, which the focus uses to bring the
// focused button into view. Buttons inside hand their finger over to it when it moves away.
//
// Offsets are in the local units of the scroll's object (the content's parent): a horizontal offset
// runs from 0 down to minus the overhang (the content moves left), a vertical one from 0 up to the
// overhang (the content moves up). The tuning below is in those units, so a screen gives its scroll an
// object scale that makes them reference pixels.

#include <array>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "ui/GuiView.h"

namespace engine {
class BoxCollider2D;
class Object;
}  // namespace engine

namespace game {

// The finger's velocity from its recent samples, kept in fixed arrays.
class VelocityTracker {
public:
    static constexpr int NUM_PAST = 10;
    static constexpr float LONGEST_PAST_TIME = 0.2f;

    void Reset() { pastTime[0] = 0; }
    void AddPoint(float x, float y, float time);
    void AddPoint(engine::Vector2 p, float time) { AddPoint(p.x, p.y, time); }
    engine::Vector2 ComputeCurrentVelocity(int units) const;
    engine::Vector2 ComputeCurrentVelocity(int units, float maxVelocity) const;
    int Count() const;

private:
    std::array<float, NUM_PAST> pastX{};
    std::array<float, NUM_PAST> pastY{};
    std::array<float, NUM_PAST> pastTime{};
};

class GuiScroll : public GuiView {
public:
    // The scrolled object; when unset, the first child of the scroll's object.
    engine::Ref<engine::Object> Content;
    engine::Vector3 TargetOffset;
    // Extent of the content, for clamping.
    engine::Vector3 ContentSize;
    // Distance beyond the range at which the elastic resistance becomes total.
    float MaxOffset = 50;
    // Seconds of the spring-back into range.
    float BounceTime = 0.6f;
    // Deceleration of a glide, offset units per second squared.
    float Deacceleration = 50;
    // Seconds at the start of a touch during which a running glide is left alone.
    float DragDelay = 0.07f;
    // Compounds into the deceleration at each glide step spent out of range.
    float OverScrollAccelMultiplier = 2.5f;
    float InertiaStopSpeed = 0.01f;
    bool Horizontal = true;
    bool Vertical = true;
    // How far one notch of the mouse wheel moves the target, in screen pixels (desktop).
    float WheelPixels = 80;
    engine::Vector3 ContentOrigin;
    engine::Vector3 OffsetVelocity;

    void OnStarted() override;
    void OnTick() override;
    bool OnTouchBegan(int index, const engine::Vector3& position) override;
    bool OnTouchEnded(int index, const engine::Vector3& position, bool inside) override;

    // Starts a drag; grab: the scroll takes the touch itself (a button inside does not let it).
    virtual bool OnTouchBeganInternal(int index, const engine::Vector3& position, bool grab);
    // One drag step: each frame while the scroll holds a touch, or from a pressed button inside it.
    virtual void OnTouchMove();
    // Moves the target vertically so that the view comes into the window.
    virtual void ScrollToView(GuiView& view);

    engine::Vector3 Offset() const { return offset; }
    void SetOffset(const engine::Vector3& value) {
        offset = value;
        TargetOffset = value;
    }
    engine::Vector3 ClampedOffset() const { return ClampOffset(offset); }
    engine::Vector3 ClampOffset(engine::Vector3 t) const;
    // Damped move of x and y: a move further out of range is resisted, fully at MaxOffset beyond it.
    engine::Vector3 Elastic(const engine::Vector3& value, const engine::Vector3& target,
                            engine::Vector2 diff) const;
    // The window: centre and half extents in the parent's units.
    engine::Bounds Window() const;
    // World units per screen pixel of the GUI camera.
    float ZScale() const;
    float TrackerScale() const;

    // The content's local position becomes its place at offset zero.
    void ResetContentOrigin();
    // Stops a running glide.
    void Stop();
    void UpdateContentPosition();
    bool Gliding() const { return inertiaRoutine.IsRunning(); }

private:
    // One axis of a glide, advanced a frame at a time.
    struct AxisGlide {
        enum class Phase { Start, Glide, Settle, Bounce, Done };
        int axis = 0;
        float v = 0;
        float sign = 1;
        float accel = 0;
        float startTime = 0;
        float start = 0;
        float end = 0;
        Phase phase = Phase::Start;
        // Does this frame's share; false once the axis has come to rest in range.
        bool Advance(GuiScroll& scroll);
    };

    engine::Routine Inertia(engine::Vector3 velocity);
    void SetAxis(int axis, float value);
    void Wheel();
    engine::BoxCollider2D* Box() const;

    engine::Vector3 offset;
    bool started = false;
    mutable engine::Ref<engine::BoxCollider2D> boxCollider;
    engine::Vector3 previousPosition;
    int touchIndex = 0;
    float touchBegan = 0;
    VelocityTracker velocityTracker;
    engine::Vector3 vel;
    engine::RoutineHandle inertiaRoutine;
};

}  // namespace game
