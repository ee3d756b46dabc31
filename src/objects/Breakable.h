#pragma once
// The breaking companion of a grid object: the single path by which anything breaks or is restored.
// So far it takes the object out of the grid and out of play; the effects (flash, particles, ragdoll,
// fire) are still to come.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class WorldObject;

class Breakable : public engine::Component {
public:
    bool Broken() const { return broken; }

    // Breaks once: leaves the grid and switches the object's behaviour off.
    void Break(const engine::Vector3& direction, WorldObject* breaker);
    // Back in play for reuse (a pooled coin, a revived character).
    void Unbreak();

private:
    bool broken = false;
};

}  // namespace game
