#pragma once
// A coin on the grid. Sections hand their coins back to the pool when they are culled; collecting
// is still to come.

#include "world/WorldObject.h"

namespace game {

class Coin : public WorldObject {};

}  // namespace game
