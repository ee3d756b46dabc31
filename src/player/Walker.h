#pragma once
// The walking and falling mover of grid objects. Only what the grid-object contract calls is here so
// far; the moves themselves come with the movers.

#include "engine/scene/Component.h"

namespace game {

class Walker : public engine::Component {
public:
    // Called by the grid object's own initialization, once per section placement.
    virtual void Initialize() {}
};

}  // namespace game
