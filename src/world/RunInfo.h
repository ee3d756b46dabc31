#pragma once
// One generated run: a level per level definition, in the same order.

#include <vector>

#include "world/LevelInfo.h"

namespace game {

struct RunInfo {
    std::vector<LevelInfo> LevelInfos;
};

}  // namespace game
