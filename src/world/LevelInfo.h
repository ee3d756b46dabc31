#pragma once
// One generated level: the catalogue entries in placing order.

#include <vector>

#include "world/SectionInfo.h"

namespace game {

struct LevelInfo {
    std::vector<SectionInfoRef> SectionInfos;
    // The enemy kinds the level drew (kept for the developer tools and the roll command).
    std::vector<std::string> EnemyTags;
};

}  // namespace game
