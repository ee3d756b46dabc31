#pragma once
// Base of the grid enemies. The attack model is still to come; the world only tests for
// the type so far.

#include "world/WorldObject.h"

namespace game {

class Enemy : public WorldObject {
public:
    bool IsEnemy() const override { return true; }
    bool StruckThroughFloor() const override { return true; }
};

}  // namespace game
