#pragma once
// Random numbers for game rules. `Random` is the global generator that draws share and that some
// rules reseed and restore; `EffectRandom` is the one for what only shows (particles, the flight of
// broken pieces, idle animations), so that those take nothing from the draws that decide play;
// `RandomGenerator` is an independent one with its own state.
// Neither is fit for anything secret (see Guid for that).

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// Xorshift128 state. Seeding expands one int the way common game engines do, so a seed means
// the same sequence wherever it is used.
struct RandomState {
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;

    static RandomState FromSeed(int seed);
    uint32_t Next();
    constexpr bool operator==(const RandomState&) const = default;
};

class Random {
public:
    static void InitState(int seed);
    static RandomState GetState();
    static void SetState(const RandomState& state);

    // [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [minInclusive, maxInclusive]: both bounds can come out exactly.
    static float Range(float minInclusive, float maxInclusive);
    // [0, 1], both ends included.
    static float Value();
    static Vector2 InsideUnitCircle();
    static Vector3 OnUnitSphere();
};

// Draws for looks. Seeded from the clock on first use; the same ranges as Random's.
class EffectRandom {
public:
    static void InitState(int seed);
    static RandomState GetState();
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static Vector3 OnUnitSphere();
};

class RandomGenerator {
public:
    explicit RandomGenerator(int seed) : state(RandomState::FromSeed(seed)) {}
    // Seeded from the high-resolution clock; two made at the same instant still differ.
    static RandomGenerator FromClock();

    int Next();                                    // [0, INT32_MAX)
    int Next(int maxExclusive);                    // [0, maxExclusive); 0 when maxExclusive <= 0
    int Next(int minInclusive, int maxExclusive);  // minInclusive when the range is empty
    double NextDouble();                           // [0, 1)

private:
    RandomState state;
};

}  // namespace engine
