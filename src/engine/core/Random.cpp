#include "engine/core/Random.h"

#include <atomic>
#include <chrono>

namespace engine {

namespace {

int ClockSeed() {
    static std::atomic<uint32_t> counter{0};
    auto now = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // Mix so that near-identical clock readings give unrelated seeds.
    uint64_t x = now ^ (static_cast<uint64_t>(++counter) * 0x9E3779B97F4A7C15ull);
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    return static_cast<int>(static_cast<uint32_t>(x));
}

// The global generator starts seeded from the clock, on first use.
RandomState& GlobalState() {
    static RandomState state = RandomState::FromSeed(ClockSeed());
    return state;
}

// Width of [lo, hi) as an unsigned count; the caller makes sure lo < hi.
uint32_t Span(int lo, int hi) {
    return static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
}

int Offset(int lo, uint32_t k) {
    return static_cast<int>(static_cast<int64_t>(lo) + k);
}

}  // namespace

RandomState RandomState::FromSeed(int seed) {
    RandomState s;
    s.s0 = static_cast<uint32_t>(seed);
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
    return s;
}

uint32_t RandomState::Next() {
    uint32_t t = s0 ^ (s0 << 11);
    s0 = s1;
    s1 = s2;
    s2 = s3;
    s3 = s3 ^ (s3 >> 19) ^ t ^ (t >> 8);
    return s3;
}

namespace {

// The looks' generator: apart from the global one, so that what only shows takes nothing from the
// draws that decide play.
RandomState& EffectState() {
    static RandomState state = RandomState::FromSeed(ClockSeed());
    return state;
}

int RangeOf(RandomState& state, int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return Offset(minInclusive, state.Next() % Span(minInclusive, maxExclusive));
}

float ValueOf(RandomState& state) {
    constexpr uint32_t mask = 0x7FFFFF;
    return static_cast<float>(state.Next() & mask) / static_cast<float>(mask);
}

float RangeOf(RandomState& state, float minInclusive, float maxInclusive) {
    float t = ValueOf(state);
    // Written so that t = 0 and t = 1 give the bounds exactly.
    return minInclusive * (1.0f - t) + maxInclusive * t;
}

Vector3 OnUnitSphereOf(RandomState& state) {
    float z = RangeOf(state, -1.0f, 1.0f);
    float angle = ValueOf(state) * 2.0f * Mathf::PI;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {std::cos(angle) * r, std::sin(angle) * r, z};
}

}  // namespace

void Random::InitState(int seed) {
    GlobalState() = RandomState::FromSeed(seed);
}
RandomState Random::GetState() {
    return GlobalState();
}
void Random::SetState(const RandomState& state) {
    GlobalState() = state;
}

int Random::Range(int minInclusive, int maxExclusive) {
    return RangeOf(GlobalState(), minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return RangeOf(GlobalState(), minInclusive, maxInclusive);
}

float Random::Value() {
    return ValueOf(GlobalState());
}

Vector2 Random::InsideUnitCircle() {
    float angle = Value() * 2.0f * Mathf::PI;
    float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector3 Random::OnUnitSphere() {
    return OnUnitSphereOf(GlobalState());
}

void EffectRandom::InitState(int seed) {
    EffectState() = RandomState::FromSeed(seed);
}
RandomState EffectRandom::GetState() {
    return EffectState();
}

int EffectRandom::Range(int minInclusive, int maxExclusive) {
    return RangeOf(EffectState(), minInclusive, maxExclusive);
}

float EffectRandom::Range(float minInclusive, float maxInclusive) {
    return RangeOf(EffectState(), minInclusive, maxInclusive);
}

Vector3 EffectRandom::OnUnitSphere() {
    return OnUnitSphereOf(EffectState());
}

RandomGenerator RandomGenerator::FromClock() {
    return RandomGenerator(ClockSeed());
}

int RandomGenerator::Next() {
    return Next(0, INT32_MAX);
}

int RandomGenerator::Next(int maxExclusive) {
    return Next(0, maxExclusive);
}

int RandomGenerator::Next(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Multiply-shift: unlike a modulo, its tiny bias does not pile up on the low values.
    uint64_t scaled = static_cast<uint64_t>(state.Next()) * Span(minInclusive, maxExclusive);
    return Offset(minInclusive, static_cast<uint32_t>(scaled >> 32));
}

double RandomGenerator::NextDouble() {
    // 53 random bits over 2^53.
    uint64_t hi = state.Next() >> 5;
    uint64_t lo = state.Next() >> 6;
    return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

}  // namespace engine
