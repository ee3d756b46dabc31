#pragma once
// The final boss. The character's blocked step into one of its hit boxes bumps it; the fight comes
// with the boss.

#include "engine/scene/Component.h"

namespace game {

class FinalDragon : public engine::Component {
public:
    // A hammer bump against the boss's body: no damage.
    void OnHammerHit() {}
};

}  // namespace game
