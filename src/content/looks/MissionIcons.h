#pragma once
// The icon of each mission kind, drawn from shapes in the blocks' and creatures' colours to sit in a
// disc about 0.5 units across: what the mission is about (a block, a creature, a coin, a level's
// flag), with a small badge for how (an arrow for from above or below, a cross for none).

#include <vector>

#include "engine/render/Shape.h"
#include "game/MissionType.h"

namespace game {

std::vector<engine::Shape> MissionIcon(MissionType type);

}  // namespace game
