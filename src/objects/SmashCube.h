#pragma once
// The smashing block: it shoots along a line with its projectile, rests at each stop and shoots back
// the other way. It kills the player's character and the enemies in its path; anything else, or a
// creature that survives the blow, turns it round.

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "world/Recyclable.h"
#include "world/WorldObject.h"

namespace engine {
class LegacyAnimation;
}

namespace game {

class SmashCube : public WorldObject, public Recyclable {
public:
    // The first shot's direction as placed; mirrored with the section.
    engine::Vector3 StartDirection = engine::Vector3::Down();
    float AccelerationMagnitude = 160;
    float moveDelay = 2;
    // The second wait before each shot, while the block shakes.
    float shakeDelay = 0.5f;
    // Played during the second wait.
    engine::Ref<engine::LegacyAnimation> ShakeAnimation;
    // The striking face of the look (drawn facing down), turned the way the next shot goes.
    engine::Ref<engine::Object> Face;

    engine::Vector3 Acceleration() const { return direction * AccelerationMagnitude; }
    const engine::Vector3& CurrentDirection() const { return direction; }

    void OnStarted() override;
    void OnPhysicsTick() override;
    void Initialize() override;
    bool OnMoveTo(const engine::Vector3& dir, WorldObject* wo) override;
    void OnRecycled() override;

    engine::Routine ShakeAndMoveRoutine();

private:
    void TakeStartDirection();
    void Turn(const engine::Vector3& to);

    engine::Vector3 direction = engine::Vector3::Down();
    engine::RoutineHandle shakeAndMoveRoutine;
};

}  // namespace game
