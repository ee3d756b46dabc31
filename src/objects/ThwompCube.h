#pragma once
// The crusher's source block. Only the timing that the section randomizer sets is here so far; the
// crushing is still to come.

#include "world/WorldObject.h"

namespace game {

class ThwompCube : public WorldObject {
public:
    // Seconds between shots.
    float Period = 1.5f;
    // Phase of the shots within the period.
    float Offset = 0;
};

}  // namespace game
