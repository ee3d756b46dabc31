#pragma once
// The character's clips and state machine. The code plays the states "jumpHit LEFT", "jumpHit RIGHT",
// "Death" and "idle" and sets the triggers "wallHitLeft", "wallHitRight", "hitUp", "hitDown",
// "wallHitUp", "wallHitDown"; its walker sets "fallLeft", "fallRight", "fallVelocity", "moving" and
// "falling". The animator sits on the character's model; the clips move it and its "Hammer" and call
// PlayHitEffect and PlayDeathEffect at their events.

#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace game::DiggerAnimations {

// Seconds into a strike clip at which the blow lands (the character's strike delay).
inline constexpr float StrikeFrame = 0.2f;

// How a character breathes and walks: its own idle and walk clips.
struct Motion {
    float Breath = 1.2f;  // seconds of one breath
    float Depth = 0.04f;  // share the body swells
    float ToolSway = 0;   // degrees the tool tips at the top of a breath
    float Step = 0.4f;    // seconds of two steps
    float Sway = 6;       // degrees the body rocks per step
};

// The digger's; shared by every copy that names no character; built once.
engine::ControllerRef Controller();
// The motion of a character by its Scene (the digger's for any other).
const Motion& MotionOf(std::string_view character);
// The same state machine with that character's idle and walk, built once per character.
engine::ControllerRef ControllerFor(std::string_view character);

}  // namespace game::DiggerAnimations
