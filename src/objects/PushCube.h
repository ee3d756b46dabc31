#pragma once
// The block the character pushes. A strike that meets one stops there; the pushing comes with the
// pushed blocks.

#include "world/WorldObject.h"

namespace game {

class PushCube : public WorldObject {
public:
    bool StopsReachingStrike() const override { return true; }
};

}  // namespace game
