#pragma once
// The icon of each power-up item, on a rounded tile 0.8 units across: what the item does at a glance
// (the shield, the boots, the hammer, the canopy, the chicken, the wheel, the magnet, the bombs). An
// item without a drawing of its own gets a disc in its colour.

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Shape.h"

namespace game {

// A round bomb of radius r at a point, its fuse and spark up to the right.
std::vector<engine::Shape> BombShapes(engine::Vector2 at, float r);

std::vector<engine::Shape> ItemIcon(std::string_view item, const engine::Color& colour);

}  // namespace game
