#pragma once
// Kept so that templates that carry it still load; it changes nothing.

#include "world/CubeRandomizer.h"

namespace game {

class RandomizeArrowStart : public CubeRandomizer {};

}  // namespace game
