#pragma once
// The enemy that wakes up and chases the character's column. Its walker sets no "move" trigger on
// it; the chase comes with the ground enemies.

#include "objects/Enemy.h"

namespace game {

class EnemyFollow : public Enemy {
public:
    bool TriggersWalkAnimation() const override { return false; }
};

}  // namespace game
