#pragma once
// The chicken companion. The character gives way to it and bats it upward; its following and
// jumping come with the companion.

#include "world/WorldObject.h"

namespace game {

class Chicken : public WorldObject {
public:
    bool KeptWhenLostFromView() const override { return true; }
    bool MakesWayForCharacter() const override { return true; }
};

}  // namespace game
