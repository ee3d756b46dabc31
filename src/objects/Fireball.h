#pragma once
// The shooter's fireball. The character parries one that has just exploded against it; the flight
// and the explosion come with the shooter.

#include "world/WorldObject.h"

namespace game {

class Fireball : public WorldObject {
public:
    Parry SwingParry() const override { return Broken() ? Parry::ThenStrike : Parry::None; }
};

}  // namespace game
