#pragma once
// The enemy that walks back and forth and, when something it attacks lies up to DashRange cells
// ahead (whatever is in between), stops, waits a moment and dashes through to it, striking it on
// arrival.

#include "engine/core/Math.h"
#include "objects/Enemy.h"

namespace game {

class EnemyDash : public Enemy {
public:
    // Cells examined ahead, the pause before the dash and its length.
    int DashRange = 2;
    float DashDelay = 0.4f;
    float DashTime = 0.3f;
    engine::Vector3 direction = engine::Vector3::Right();
    float startTime = 0;

    void OnStarted() override;
    void OnActivated() override;
    // The grid object's own step, then the start draws: the direction and the delay.
    void Initialize() override;
    void OnPhysicsTick() override;

    bool OnMoveTo(const engine::Vector3& direction, WorldObject* wo) override;
    void StoppedBeforeFall() override;
    engine::Routine AttackRoutine(engine::Vector3 direction, engine::Ref<WorldObject> target,
                                  game::Coord targetCoord, std::string triggerName) override;

    // The first object up to DashRange cells ahead along a side direction that it attacks; none
    // for any other direction.
    bool ShouldAttack(const engine::Vector3& direction, WorldObject*& wo);
    using Enemy::ShouldAttack;

private:
    // Drawn when the section is placed; the wait starts when it comes into view.
    float startDelay = 0;
};

}  // namespace game
