/*
 * Computes easing values purely from the arguments, with no state between calls. Many formulas
 * first scale time: x = t / d runs from 0 to 1, y = x - 1 from -1 to 0 for curves that settle at
 * the end, and u = t / (d / 2) from 0 to 2 for two-part curves that change formula at u = 1. The
 * OutIn variants all go through one template that joins an Out and an In curve. Nothing here
 * clamps t or checks d, so callers keep t within 0 to d and d above zero.
 */
#include "game/Tween.h"

#include <cmath>

namespace game {

namespace {

constexpr float HalfPi = 1.5707964f;
constexpr float TwoPi = 6.2831855f;
constexpr float BackOvershoot = 1.70158f;
// Each half of the InOut curve covers only c / 2, so the plain constant would swing about 5% of c
// past the ends; this larger one restores the roughly 10% of the single curves.
constexpr float BackOvershootInOut = 2.5949094f;  // 1.70158 * 1.525
constexpr float BounceK = 7.5625f;

float Pow2(float exponent) {
    return std::pow(2.0f, exponent);
}

// First half runs the Out curve up to the midpoint, second half the In curve from it.
template <Tween::Function Out, Tween::Function In>
float OutIn(float t, float b, float c, float d) {
    if (t < d / 2) return Out(t * 2, b, c / 2, d);
    return In(t * 2 - d, b + c / 2, c / 2, d);
}

}  // namespace

float Tween::Linear(float t, float b, float c, float d) {
    return c * t / d + b;
}

// Quad

float Tween::QuadEaseIn(float t, float b, float c, float d) {
    float x = t / d;
    return c * x * x + b;
}

float Tween::QuadEaseOut(float t, float b, float c, float d) {
    float x = t / d;
    return -c * x * (x - 2) + b;
}

float Tween::QuadEaseInOut(float t, float b, float c, float d) {
    float u = t / (d / 2);
    if (u < 1) return c / 2 * u * u + b;
    // w restarts at 0 for the second half: w = 0 gives c / 2, matching the first formula at u = 1,
    // and w = 1 gives the full c.
    float w = u - 1;
    return -c / 2 * (w * (w - 2) - 1) + b;
}

float Tween::QuadEaseOutIn(float t, float b, float c, float d) {
    return OutIn<QuadEaseOut, QuadEaseIn>(t, b, c, d);
}

// Cubic

float Tween::CubicEaseIn(float t, float b, float c, float d) {
    float x = t / d;
    return c * x * x * x + b;
}

float Tween::CubicEaseOut(float t, float b, float c, float d) {
    // y climbs from -1 to 0, so y cubed plus 1 climbs from 0 to 1 and flattens out at the end.
    float y = t / d - 1;
    return c * (y * y * y + 1) + b;
}

float Tween::CubicEaseInOut(float t, float b, float c, float d) {
    float u = t / (d / 2);
    if (u < 1) return c / 2 * u * u * u + b;
    float v = u - 2;
    return c / 2 * (v * v * v + 2) + b;
}

float Tween::CubicEaseOutIn(float t, float b, float c, float d) {
    return OutIn<CubicEaseOut, CubicEaseIn>(t, b, c, d);
}

// Quart

float Tween::QuartEaseIn(float t, float b, float c, float d) {
    float x = t / d;
    return c * x * x * x * x + b;
}

float Tween::QuartEaseOut(float t, float b, float c, float d) {
    float y = t / d - 1;
    // An even power loses the sign of y, so the term falls from 1 to 0 and the factor is negated;
    // the odd powers of Cubic and Quint add 1 instead.
    return -c * (y * y * y * y - 1) + b;
}

float Tween::QuartEaseInOut(float t, float b, float c, float d) {
    float u = t / (d / 2);
    if (u < 1) return c / 2 * u * u * u * u + b;
    float v = u - 2;
    return -c / 2 * (v * v * v * v - 2) + b;
}

float Tween::QuartEaseOutIn(float t, float b, float c, float d) {
    return OutIn<QuartEaseOut, QuartEaseIn>(t, b, c, d);
}

// Quint

float Tween::QuintEaseIn(float t, float b, float c, float d) {
    float x = t / d;
    return c * x * x * x * x * x + b;
}

float Tween::QuintEaseOut(float t, float b, float c, float d) {
    float y = t / d - 1;
    return c * (y * y * y * y * y + 1) + b;
}

float Tween::QuintEaseInOut(float t, float b, float c, float d) {
    float u = t / (d / 2);
    if (u < 1) return c / 2 * u * u * u * u * u + b;
    float v = u - 2;
    return c / 2 * (v * v * v * v * v + 2) + b;
}

float Tween::QuintEaseOutIn(float t, float b, float c, float d) {
    return OutIn<QuintEaseOut, QuintEaseIn>(t, b, c, d);
}

// Sine

float Tween::SineEaseIn(float t, float b, float c, float d) {
    return -c * std::cos(t / d * HalfPi) + c + b;
}

float Tween::SineEaseOut(float t, float b, float c, float d) {
    return c * std::sin(t / d * HalfPi) + b;
}

// Unlike the other InOut curves, this one slows to a stop at the midpoint and speeds up again from
// there, giving the same shape as SineEaseOutIn.
float Tween::SineEaseInOut(float t, float b, float c, float d) {
    float u = t / (d / 2);
    if (u < 1) return c / 2 * std::sin(u * HalfPi) + b;
    float w = u - 1;
    return -c / 2 * (std::cos(w * HalfPi) - 2) + b;
}

float Tween::SineEaseOutIn(float t, float b, float c, float d) {
    return OutIn<SineEaseOut, SineEaseIn>(t, b, c, d);
}

// Expo

float Tween::ExpoEaseIn(float t, float b, float c, float d) {
    // Only t = 0 needs a special case: at t = d the exponent is 0, the power is 1 and the result
    // is already b + c.
    if (t == 0) return b;
    return c * Pow2(10 * (t / d - 1)) + b;
}

float Tween::ExpoEaseOut(float t, float b, float c, float d) {
    // An exact comparison: a t just short of d still takes the formula, which ends about c / 1024
    // below the target.
    if (t == d) return b + c;
    float x = t / d;
    return c * (1 - Pow2(-10 * x)) + b;
}

float Tween::ExpoEaseInOut(float t, float b, float c, float d) {
    if (t == 0) return b;
    if (t == d) return b + c;
    float u = t / (d / 2);
    float w = u - 1;
    // Both formulas give c / 2 at w = 0, so the halves join without a step.
    if (u < 1) return c / 2 * Pow2(10 * w) + b;
    return c / 2 * (2 - Pow2(-10 * w)) + b;
}

float Tween::ExpoEaseOutIn(float t, float b, float c, float d) {
    return OutIn<ExpoEaseOut, ExpoEaseIn>(t, b, c, d);
}

// Circ

float Tween::CircEaseIn(float t, float b, float c, float d) {
    float x = t / d;
    // Past t = d the value under the root turns negative and the result is NaN, so an overshooting
    // timer must be clamped before the call.
    return -c * (std::sqrt(1 - x * x) - 1) + b;
}

float Tween::CircEaseOut(float t, float b, float c, float d) {
    float y = t / d - 1;
    return c * std::sqrt(1 - y * y) + b;
}

float Tween::CircEaseInOut(float t, float b, float c, float d) {
    float u = t / (d / 2);
    if (u < 1) return -c / 2 * (std::sqrt(1 - u * u) - 1) + b;
    float v = u - 2;
    return c / 2 * (std::sqrt(1 - v * v) + 1) + b;
}

float Tween::CircEaseOutIn(float t, float b, float c, float d) {
    return OutIn<CircEaseOut, CircEaseIn>(t, b, c, d);
}

// Elastic

float Tween::ElasticEaseIn(float t, float b, float c, float d) {
    float x = t / d;
    if (x == 1) return b + c;
    float p = d * 0.3f;
    // A quarter period of shift puts the sine at -1 when y = 0, so the swing peaks exactly at b +
    // c as the growing power reaches 1.
    float s = p / 4;
    float y = x - 1;
    return -c * Pow2(10 * y) * std::sin((y * d - s) * TwoPi / p) + b;
}

float Tween::ElasticEaseOut(float t, float b, float c, float d) {
    float x = t / d;
    if (x == 1) return b + c;
    float p = d * 0.3f;
    float s = p / 4;
    return c * Pow2(-10 * x) * std::sin((x * d - s) * TwoPi / p) + c + b;
}

float Tween::ElasticEaseInOut(float t, float b, float c, float d) {
    float u = t / (d / 2);
    if (u == 2) return b + c;
    // The period is measured against w * d, which covers 2d over the whole curve, so in terms of t
    // one swing lasts 0.225 d.
    float p = d * (0.3f * 1.5f);
    float s = p / 4;
    float w = u - 1;
    if (u < 1) return -0.5f * c * Pow2(10 * w) * std::sin((w * d - s) * TwoPi / p) + b;
    return 0.5f * c * Pow2(-10 * w) * std::sin((w * d - s) * TwoPi / p) + c + b;
}

float Tween::ElasticEaseOutIn(float t, float b, float c, float d) {
    return OutIn<ElasticEaseOut, ElasticEaseIn>(t, b, c, d);
}

// Bounce

float Tween::BounceEaseOut(float t, float b, float c, float d) {
    float x = t / d;
    // Four parabolas of equal steepness, each reaching c at its edges. The first lands at x = 1 /
    // 2.75; the later ones are centred between landings and dip to 0.75, 0.9375 and 0.984375 of c.
    // For x = 0.5 the second gives 7.5625 * 0.04545² + 0.75, about 0.766 of c.
    if (x < 0.36363637f) return c * (BounceK * x * x) + b;
    if (x < 0.72727275f) {
        x -= 0.54545456f;
        return c * (BounceK * x * x + 0.75f) + b;
    }
    if (x < 0.90909094f) {
        x -= 0.8181818f;
        return c * (BounceK * x * x + 0.9375f) + b;
    }
    x -= 0.95454544f;
    return c * (BounceK * x * x + 0.984375f) + b;
}

float Tween::BounceEaseIn(float t, float b, float c, float d) {
    // The Out curve played backwards and turned upside down. It is evaluated from a start of 0, so
    // b is added just once.
    return c - BounceEaseOut(d - t, 0, c, d) + b;
}

float Tween::BounceEaseInOut(float t, float b, float c, float d) {
    if (t < d / 2) return 0.5f * (c - BounceEaseOut(d - t * 2, 0, c, d)) + b;
    return 0.5f * BounceEaseOut(t * 2 - d, 0, c, d) + c / 2 + b;
}

float Tween::BounceEaseOutIn(float t, float b, float c, float d) {
    return OutIn<BounceEaseOut, BounceEaseIn>(t, b, c, d);
}

// Back

float Tween::BackEaseIn(float t, float b, float c, float d) {
    float x = t / d;
    // The bracket is negative for small x, so the value first moves away from the target: at x =
    // 0.5 it is about b - 0.088 c. Users of the Back curves must tolerate results outside b to b +
    // c.
    return c * x * x * ((BackOvershoot + 1) * x - BackOvershoot) + b;
}

float Tween::BackEaseOut(float t, float b, float c, float d) {
    float y = t / d - 1;
    // Mirror image of BackEaseIn: it passes b + c by about a tenth of c, then settles back.
    return c * (y * y * ((BackOvershoot + 1) * y + BackOvershoot) + 1) + b;
}

float Tween::BackEaseInOut(float t, float b, float c, float d) {
    constexpr float s = BackOvershootInOut;
    float u = t / (d / 2);
    if (u < 1) return c / 2 * u * u * ((s + 1) * u - s) + b;
    float v = u - 2;
    return c / 2 * (v * v * ((s + 1) * v + s) + 2) + b;
}

float Tween::BackEaseOutIn(float t, float b, float c, float d) {
    return OutIn<BackEaseOut, BackEaseIn>(t, b, c, d);
}

}  // namespace game
