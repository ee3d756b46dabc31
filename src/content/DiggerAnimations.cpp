/*
 * Turns a handful of motion numbers into the character's clips and joins them into one state
 * machine. Characters differ in the idle and walk clips alone; the remaining clips and the
 * transitions are the same for all. Finished controllers are kept in statics, so asking again for
 * the same character returns the one already built. Track paths are relative to the animator's
 * object: an empty path is the model itself, and "Hammer" is its child.
 */
#include "content/DiggerAnimations.h"

#include <map>
#include <string>

#include "engine/anim/AnimationClip.h"

namespace game::DiggerAnimations {

namespace {

using engine::AnimationClip;
using engine::ClipRef;

// With the default breath of 1.2 s and depth of 0.04, the body is 1.04 wide and 0.96 high at 0.6 s
// and back to normal at 1.2 s. Equal first and last keys keep the loop free of a jump.
ClipRef Idle(const Motion& m) {
    // A slow breath of the body, and for some a glance of the tool.
    const float h = m.Breath / 2;
    AnimationClip::Builder b("idle");
    b.Loop().Scale("", {{0, {1, 1, 1}}, {h, {1 + m.Depth, 1 - m.Depth, 1}}, {m.Breath, {1, 1, 1}}});
    if (m.ToolSway != 0)
        b.Rotation("Hammer", {{0, {0, 0, 0}}, {h, {0, 0, m.ToolSway}}, {m.Breath, {0, 0, 0}}});
    return b.Done();
}

// The default step of 0.4 s gives quarters of 0.1 s: a lean of -6 degrees at 0.1, upright at 0.2,
// 6 degrees at 0.3.
ClipRef Walk(const Motion& m) {
    const float q = m.Step / 4;
    return AnimationClip::Builder("walk")
        .Loop()
        .Rotation("", {{0, {0, 0, 0}},
                       {q, {0, 0, -m.Sway}},
                       {2 * q, {0, 0, 0}},
                       {3 * q, {0, 0, m.Sway}},
                       {m.Step, {0, 0, 0}}})
        .Done();
}

// Both keys hold the same stretched pose; the second one only gives the loop its length.
ClipRef Fall() {
    return AnimationClip::Builder("fall")
        .Loop()
        .Scale("", {{0, {0.92f, 1.08f, 1}}, {0.5f, {0.92f, 1.08f, 1}}})
        .Done();
}

// The hammer swings down over the strike's delay and lands at StrikeFrame.
ClipRef Strike(const char* name, float side) {
    // The sign of side mirrors the swing: for the right it runs from 60 to -40 degrees. The
    // effect's event shares StrikeFrame with the lowest pose, so the two stay together if it
    // changes.
    return AnimationClip::Builder(name)
        .Rotation("Hammer", {{0, {0, 0, 60 * side}}, {StrikeFrame, {0, 0, -40 * side}}, {0.35f, {0, 0, 0}}})
        .Scale("", {{0, {1, 1, 1}}, {StrikeFrame, {1.1f, 0.9f, 1}}, {0.35f, {1, 1, 1}}})
        .Event(StrikeFrame, "PlayHitEffect")
        .Done();
}

// The body recoils from the wall: a bump on the right (side 1) moves it 0.08 to the left.
ClipRef WallBump(const char* name, float side) {
    return AnimationClip::Builder(name)
        .Position("", {{0, {0, 0, 0}}, {0.05f, {-0.08f * side, 0, 0}}, {0.2f, {0, 0, 0}}})
        .Done();
}

// The pose is reached at 0.4 s and the clip lasts a full second. No transition leads out of this
// state.
ClipRef Death() {
    return AnimationClip::Builder("Death")
        .Rotation("", {{0, {0, 0, 0}}, {0.4f, {0, 0, 90}}})
        .Scale("", {{0, {1, 1, 1}}, {0.4f, {1, 0.6f, 1}}})
        .Event(0, "PlayDeathEffect")
        .Length(1)
        .Done();
}

engine::ControllerRef Build(const Motion& motion) {
    const ClipRef walk = Walk(motion);
    // clang-format off
    return engine::AnimatorController::Builder("Digger")
        .Trigger("wallHitLeft").Trigger("wallHitRight")
        .Trigger("hitUp").Trigger("hitDown").Trigger("wallHitUp").Trigger("wallHitDown")
        .Trigger("move").Trigger("fallLeft").Trigger("fallRight")
        .Float("fallVelocity").Bool("moving").Bool("falling")
        .State("idle", Idle(motion))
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
    static const engine::ControllerRef controller = Build(Motion{});
    return controller;
}

const Motion& MotionOf(std::string_view character) {
    // Breath, depth, tool sway, step, body sway.
    static const std::map<std::string, Motion, std::less<>> motions{
        {"miner", {1.6f, 0.03f, 0, 0.5f, 4}},   {"robot", {0.8f, 0.015f, 0, 0.3f, 2}},
        {"viking", {1.4f, 0.05f, 8, 0.5f, 8}},  {"pirate", {1.0f, 0.04f, -10, 0.45f, 9}},
        {"cook", {0.9f, 0.05f, 12, 0.35f, 5}},  {"astronaut", {2.0f, 0.03f, 0, 0.7f, 3}},
        {"knight", {1.3f, 0.02f, 5, 0.45f, 4}},
    };
    // Static because a reference to it is returned.
    static const Motion digger{};
    const auto it = motions.find(character);
    return it == motions.end() ? digger : it->second;
}

engine::ControllerRef ControllerFor(std::string_view character) {
    static std::map<std::string, engine::ControllerRef, std::less<>> built;
    const auto it = built.find(character);
    if (it != built.end()) return it->second;
    // A name without a motion of its own still gets its own entry, built from the default motion.
    engine::ControllerRef controller = Build(MotionOf(character));
    built.emplace(std::string(character), controller);
    return controller;
}

}  // namespace game::DiggerAnimations
