#pragma once
// The fireball the final boss lobs. The character bats it back; the lob comes with the boss.

#include "world/WorldObject.h"

namespace game {

class DragonFireball : public WorldObject {
public:
    Parry SwingParry() const override { return Parry::Instead; }
};

}  // namespace game
