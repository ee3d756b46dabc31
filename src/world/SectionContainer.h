#pragma once
// The scene's section catalogues: the sections to pick from (the tutorial among them) and the
// connection sections that open levels.

#include <vector>

#include "game/SceneSingleton.h"
#include "world/SectionInfo.h"

namespace game {

class SectionContainer : public SceneSingleton<SectionContainer> {
public:
    std::vector<SectionInfoRef> SectionList;
    std::vector<SectionInfoRef> ConnectionList;
};

}  // namespace game
