#pragma once
// The two blocks that act on a beat, as far as the world knows them: the shooter fires along its row
// on a rhythm, the crusher shoots out on a beat. The section randomizers choose their timing and coin
// placement keeps their rows free of coins; the firing itself is the blocks' own (objects/ArrowSource,
// objects/ThwompCube).

#include <vector>

#include "world/WorldObject.h"

namespace game {

class ShooterBlock : public WorldObject {
public:
    // The gaps between consecutive shots, repeated as a cycle.
    std::vector<float> Period{1.5f};
    // Phase of the rhythm, in seconds.
    float Offset = 0;

    bool SweepsRow() const override { return true; }
};

class CrusherBlock : public WorldObject {
public:
    // Seconds between shots.
    float Period = 1.5f;
    // Phase of the shots within the period.
    float Offset = 0;

    bool SweepsRow() const override { return true; }
};

}  // namespace game
