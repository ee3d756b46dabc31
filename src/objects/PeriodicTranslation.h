#pragma once
// The moving platform's motion: a rounded triangle wave about the rest position, straight stretches
// joined by corners that always last 0.4 s. Only the sum of Forward and Backward matters: the offset
// swings (Forward + Backward) / 2 either way.

#include "engine/core/Math.h"

namespace game {

struct PeriodicTranslation {
    // Each corner of the wave lasts this long, so a cycle must be longer.
    static constexpr float CornerSeconds = 0.4f;

    float Forward = 0;
    float Backward = 0;
    float Period = 1;
    // Time origin of the cycle (physics-step time).
    float StartTime = 0;
    // The offset is scaled by 1 - Attenuation.
    float Attenuation = 0;
    // When the motion was last stopped.
    float StopTime = 0;
    float PeriodTimePerDirection = 0;
    float StartTimePerDirection = 0;

    // A cycle long enough to hold its two corners; a shorter one does not move.
    bool ValidPeriod() const { return Period > CornerSeconds; }
    // The offset (0, y, 0) at a physics-step time.
    engine::Vector3 AtTime(float time) const;
    // The wave over one cycle, alpha in [0, 1).
    float QuadraticOffsetAtAlpha(float alpha) const;

    bool Move() const { return move; }
    // Stops the motion (it runs on to its next zero crossing) or starts it again, at physics-step time
    // now: in phase while a stopped motion is still running out, else a fresh cycle from offset 0.
    void SetMove(bool value, float now);

private:
    // How long a motion stopped StopTime - StartTime into its cycle runs on; false when it rests at once.
    bool RunOut(float& runOut) const;

    bool move = true;
};

}  // namespace game
