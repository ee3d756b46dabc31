#pragma once
// Sits on the character's model, next to its animator, and hands the clip events that call the
// character's operations ("PlayHitEffect", "PlayDeathEffect", "StopDeathEffect") up to the character.

#include "engine/scene/Component.h"

namespace game {

class DiggerEventRelay : public engine::Component {
public:
    DiggerEventRelay();
};

}  // namespace game
