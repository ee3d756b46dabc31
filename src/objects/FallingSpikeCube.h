#pragma once
// The falling spike: it watches the column below, and when the player's character or an enemy comes
// into view with nothing between (or the column is empty) it trembles a moment and drops, striking the
// first creature it lands on and shattering on anything else.

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "world/Recyclable.h"
#include "world/WorldObject.h"

namespace engine {
class LegacyAnimation;
}

namespace game {

class FallingSpikeCube : public WorldObject, public Recyclable {
public:
    // The watch covers the cells 1 to MaxRange - 1 below.
    int MaxRange = 25;
    float FallAccelerationMagnitude = 25;
    float FallDelay = 0.6f;
    // Played while it waits to drop.
    engine::Ref<engine::LegacyAnimation> TrembleAnimation;

    bool Falling() const { return falling; }

    void OnPhysicsTick() override;
    void OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) override;
    bool OnMoveTo(const engine::Vector3& direction, WorldObject* wo) override;
    bool StruckThroughFloor() const override { return true; }
    void OnRecycled() override { falling = false; }

    engine::Routine TrembleAndFallRoutine();

private:
    bool falling = false;
};

}  // namespace game
