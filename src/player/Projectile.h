#pragma once
// The straight-line mover of grid objects (smashing blocks, falling spikes, fireballs). The grid-object
// contract only switches it on and off; its motion comes with the movers.

#include "engine/scene/Component.h"

namespace game {

class Projectile : public engine::Component {};

}  // namespace game
