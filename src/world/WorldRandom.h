#pragma once
// The draws of run generation, section placement and the randomizers. They come from the engine's
// global generator (integer draws exclude the upper bound, float draws include both); a test can
// script them with ScriptedWorldRandom to pin a weighted walk or a randomizer's choice.

#include <deque>

namespace game {

class WorldRandom {
public:
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
};

// While alive, draws take the scripted values in order (clamped into the asked range); once they are
// used up, draws come from the engine's generator again.
class ScriptedWorldRandom {
public:
    explicit ScriptedWorldRandom(std::deque<double> draws);
    ~ScriptedWorldRandom();
    ScriptedWorldRandom(const ScriptedWorldRandom&) = delete;
    ScriptedWorldRandom& operator=(const ScriptedWorldRandom&) = delete;

    int Remaining() const { return static_cast<int>(draws.size()); }

private:
    friend class WorldRandom;
    std::deque<double> draws;
    ScriptedWorldRandom* previous = nullptr;
};

}  // namespace game
