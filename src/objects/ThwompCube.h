#pragma once
// The crusher's source block. Only the timing that the section randomizer sets is here so far
// (CrusherBlock); the crushing is still to come.

#include "world/BeatBlocks.h"

namespace game {

class ThwompCube : public CrusherBlock {};

}  // namespace game
