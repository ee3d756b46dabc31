#pragma once
// The shooter block. Only the rhythm that the section randomizer sets is here so far; firing comes
// later.

#include <vector>

#include "world/WorldObject.h"

namespace game {

class ArrowSource : public WorldObject {
public:
    // The gaps between consecutive shots, repeated as a cycle.
    std::vector<float> Period{1.5f};
    // Phase of the rhythm, in seconds.
    float Offset = 0;
};

}  // namespace game
