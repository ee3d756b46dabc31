/*
 * Serves random draws from the innermost living script, or from the engine's generator when there
 * is no script or it has run dry. Scripts form a stack through their previous pointers, so they
 * must be destroyed in reverse order of creation. An exhausted inner script does not fall back to
 * the outer one.
 */
#include "world/WorldRandom.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace game {

namespace {
ScriptedWorldRandom*& Active() {
    static ScriptedWorldRandom* active = nullptr;
    return active;
}
}  // namespace

ScriptedWorldRandom::ScriptedWorldRandom(std::deque<double> d) : draws(std::move(d)), previous(Active()) {
    Active() = this;
}

ScriptedWorldRandom::~ScriptedWorldRandom() {
    Active() = previous;
}

int WorldRandom::Range(int minInclusive, int maxExclusive) {
    ScriptedWorldRandom* script = Active();
    if (script && !script->draws.empty()) {
        double v = script->draws.front();
        script->draws.pop_front();
        // The scripted value is already used up at this point, even for an empty range.
        if (maxExclusive <= minInclusive) return minInclusive;
        // The fraction is cut off before clamping: a scripted 5.7 asked for in Range(0, 2) becomes
        // 5, then 1.
        return std::clamp(static_cast<int>(v), minInclusive, maxExclusive - 1);
    }
    return engine::Random::Range(minInclusive, maxExclusive);
}

float WorldRandom::Range(float minInclusive, float maxInclusive) {
    ScriptedWorldRandom* script = Active();
    if (script && !script->draws.empty()) {
        double v = script->draws.front();
        script->draws.pop_front();
        // Ordered first because std::clamp requires its low bound not to exceed the high one.
        float lo = std::min(minInclusive, maxInclusive);
        float hi = std::max(minInclusive, maxInclusive);
        return std::clamp(static_cast<float>(v), lo, hi);
    }
    return engine::Random::Range(minInclusive, maxInclusive);
}

}  // namespace game
