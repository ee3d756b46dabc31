#pragma once
// The character's clips and state machine. The code plays the states "jumpHit LEFT", "jumpHit RIGHT",
// "Death" and "idle" and sets the triggers "wallHitLeft", "wallHitRight", "hitUp", "hitDown",
// "wallHitUp", "wallHitDown"; its walker sets "fallLeft", "fallRight", "fallVelocity", "moving" and
// "falling". The animator sits on the character's model; the clips move it and its "Hammer" and call
// PlayHitEffect and PlayDeathEffect at their events.

#include "engine/anim/AnimatorController.h"

namespace game::DiggerAnimations {

// Seconds into a strike clip at which the blow lands (the character's strike delay).
inline constexpr float StrikeFrame = 0.2f;

// Shared by every character copy; built once.
engine::ControllerRef Controller();

}  // namespace game::DiggerAnimations
