/*
 * AtTime folds the time since StartTime into a fraction of the cycle and reads the wave there,
 * while SetMove and RunOut settle how long a stopped motion still counts as moving.
 */
#include "objects/PeriodicTranslation.h"

#include <cmath>

namespace game {

float PeriodicTranslation::QuadraticOffsetAtAlpha(float alpha) const {
    const float a = (Forward + Backward) / 2;
    if (a == 0 || !ValidPeriod()) return 0;
    const float w = CornerSeconds / Period;
    const float h = w / 2;
    // s is the slope of the straight stretches, and k bends the corners so that they meet it
    // smoothly. For a = 1 and Period = 2, w is 0.2, s is 5 and k is 25: at alpha 0.15 the line
    // gives 0.75 and the parabola 1 - 25 * 0.01 = 0.75.
    const float s = 4 * a / (1 - w);
    const float k = 4 * a / (w * (1 - w));
    if (alpha < 0.25f - h) return s * alpha;
    if (alpha < 0.25f + h) return a - k * (alpha - 0.25f) * (alpha - 0.25f);
    if (alpha < 0.75f - h) return s * (0.5f - alpha);
    if (alpha < 0.75f + h) return -a + k * (alpha - 0.75f) * (alpha - 0.75f);
    return s * (alpha - 1);
}

bool PeriodicTranslation::RunOut(float& runOut) const {
    const float a = StopTime - StartTime;
    const float m = std::fmod(a, Period);
    const float half = Period / 2;
    if (m <= 0) return false;
    // With Period 2, a stop at 0.3 runs on for 1 - 0.3 = 0.7, and one at 1.3 for 2 - 1.3 = 0.7.
    runOut = m > half ? Period - m : half - std::fmod(a, half);
    return true;
}

engine::Vector3 PeriodicTranslation::AtTime(float time) const {
    if ((Forward == 0 && Backward == 0) || !ValidPeriod()) return engine::Vector3::Zero();
    float t = time - StartTime;
    if (!move) {
        float runOut = 0;
        if (!RunOut(runOut) || t >= (StopTime - StartTime) + runOut) return engine::Vector3::Zero();
    }
    // fmod keeps the sign, so a time before StartTime is lifted first: -0.5 with Period 2 becomes
    // 1.5.
    if (t < 0) t += Period * std::ceil(-t / Period);
    const float alpha = std::fmod(t, Period) / Period;
    return {0, QuadraticOffsetAtAlpha(alpha) * (1 - Attenuation), 0};
}

void PeriodicTranslation::SetMove(bool value, float now) {
    if (move && !value) StopTime = now;
    if (!move && value) {
        float runOut = 0;
        const bool stillRunning =
            ValidPeriod() && RunOut(runOut) && now - StartTime < (StopTime - StartTime) + runOut;
        if (!stillRunning) StartTime = now;
    }
    move = value;
}

}  // namespace game
