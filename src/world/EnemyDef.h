#pragma once
// The level indices in which an enemy kind may be drawn: [MinLevelIndex, MaxLevelIndex).

#include "world/EnemyTag.h"

namespace game {

struct EnemyDef {
    game::EnemyTag EnemyTag = game::EnemyTag::Crab;
    int MinLevelIndex = 0;
    int MaxLevelIndex = 10;

    bool operator==(const EnemyDef&) const = default;
};

}  // namespace game
