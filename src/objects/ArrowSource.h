#pragma once
// The shooter block. Only the rhythm that the section randomizer sets is here so far (ShooterBlock);
// firing comes later.

#include "world/BeatBlocks.h"

namespace game {

class ArrowSource : public ShooterBlock {};

}  // namespace game
