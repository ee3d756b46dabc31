#include "content/DiggerAnimations.h"

#include "engine/anim/AnimationClip.h"

namespace game::DiggerAnimations {

namespace {

using engine::AnimationClip;
using engine::ClipRef;

ClipRef Idle() {
    // A slow breath of the body.
    return AnimationClip::Builder("idle")
        .Loop()
        .Scale("", {{0, {1, 1, 1}}, {0.6f, {1.04f, 0.96f, 1}}, {1.2f, {1, 1, 1}}})
        .Done();
}

ClipRef Walk() {
    return AnimationClip::Builder("walk")
        .Loop()
        .Rotation(
            "", {{0, {0, 0, 0}}, {0.1f, {0, 0, -6}}, {0.2f, {0, 0, 0}}, {0.3f, {0, 0, 6}}, {0.4f, {0, 0, 0}}})
        .Done();
}

ClipRef Fall() {
    return AnimationClip::Builder("fall")
        .Loop()
        .Scale("", {{0, {0.92f, 1.08f, 1}}, {0.5f, {0.92f, 1.08f, 1}}})
        .Done();
}

// The hammer swings down over the strike's delay and lands at StrikeFrame.
ClipRef Strike(const char* name, float side) {
    return AnimationClip::Builder(name)
        .Rotation("Hammer", {{0, {0, 0, 60 * side}}, {StrikeFrame, {0, 0, -40 * side}}, {0.35f, {0, 0, 0}}})
        .Scale("", {{0, {1, 1, 1}}, {StrikeFrame, {1.1f, 0.9f, 1}}, {0.35f, {1, 1, 1}}})
        .Event(StrikeFrame, "PlayHitEffect")
        .Done();
}

ClipRef WallBump(const char* name, float side) {
    return AnimationClip::Builder(name)
        .Position("", {{0, {0, 0, 0}}, {0.05f, {-0.08f * side, 0, 0}}, {0.2f, {0, 0, 0}}})
        .Done();
}

ClipRef Death() {
    return AnimationClip::Builder("Death")
        .Rotation("", {{0, {0, 0, 0}}, {0.4f, {0, 0, 90}}})
        .Scale("", {{0, {1, 1, 1}}, {0.4f, {1, 0.6f, 1}}})
        .Event(0, "PlayDeathEffect")
        .Length(1)
        .Done();
}

engine::ControllerRef Build() {
    const ClipRef walk = Walk();
    // clang-format off
    return engine::AnimatorController::Builder("Digger")
        .Trigger("wallHitLeft").Trigger("wallHitRight")
        .Trigger("hitUp").Trigger("hitDown").Trigger("wallHitUp").Trigger("wallHitDown")
        .Trigger("move").Trigger("fallLeft").Trigger("fallRight")
        .Float("fallVelocity").Bool("moving").Bool("falling")
        .State("idle", Idle())
        .State("walk", walk)
        .State("fall", Fall())
        .State("jumpHit LEFT", Strike("jumpHit LEFT", -1))
        .State("jumpHit RIGHT", Strike("jumpHit RIGHT", 1))
        .State("wallHit LEFT", WallBump("wallHit LEFT", -1))
        .State("wallHit RIGHT", WallBump("wallHit RIGHT", 1))
        .State("Death", Death())
        .AnyState("wallHit LEFT").If("wallHitLeft")
        .AnyState("wallHit RIGHT").If("wallHitRight")
        .Transition("idle", "walk").If("moving")
        .Transition("walk", "idle").IfNot("moving")
        .Transition("idle", "fall").If("falling")
        .Transition("walk", "fall").If("falling")
        .Transition("fall", "idle").IfNot("falling")
        .Transition("jumpHit LEFT", "idle").ExitTime(1)
        .Transition("jumpHit RIGHT", "idle").ExitTime(1)
        .Transition("wallHit LEFT", "idle").ExitTime(1)
        .Transition("wallHit RIGHT", "idle").ExitTime(1)
        .Done();
    // clang-format on
}

}  // namespace

engine::ControllerRef Controller() {
    static const engine::ControllerRef controller = Build();
    return controller;
}

}  // namespace game::DiggerAnimations
