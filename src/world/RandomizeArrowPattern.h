#pragma once
// Gives the shooter on the same object a rhythm drawn from a list of patterns: '1' is a shot, '0' a
// pause, one character per beat.

#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "world/CubeRandomizer.h"

namespace game {

class RandomizeArrowPattern : public CubeRandomizer {
public:
    float SecondsPerBeat = 0.4f;
    std::vector<std::string> Patterns;
    // Switched off when the pattern begins with "101" (two shots close together), on otherwise.
    std::vector<engine::Ref<engine::Object>> DisableOnDoublePattern;

    void Randomize(TileMap* section) override;
};

}  // namespace game
