#pragma once
// The flying enemy: it flies back and forth along its row without gravity on its Flyer. It eats the
// coins and strikes the enemies beside it, and strikes the player's character, a coin, another enemy
// or the chicken in the cell diagonally below ahead of it; never the character beside it.

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "objects/Enemy.h"

namespace game {

class Flyer;

class EnemyFire : public Enemy {
public:
    engine::Ref<game::Flyer> Flyer;
    engine::Vector3 direction = engine::Vector3::Right();
    float startTime = 0;

    void OnActivated() override;
    void OnPhysicsTick() override;

    // The grid object's own step, then the flyer bound to it, then the start draws: the direction
    // and the delay.
    void Initialize() override;
    bool OnMoveTo(const engine::Vector3& direction, WorldObject* wo) override;
    // Stops the flyer and strikes once it has come to rest.
    engine::Routine AttackRoutine(engine::Vector3 direction, engine::Ref<WorldObject> target,
                                  game::Coord targetCoord, std::string triggerName) override;

    // What it strikes in the cell one step along direction (a diagonal reaches the diagonal cell):
    // beside it only coins and enemies; below ahead whatever an enemy attacks.
    bool ShouldAttack(const engine::Vector3& direction, WorldObject*& wo);
    using Enemy::ShouldAttack;

protected:
    game::Movable* Mover() const override;

private:
    // Drawn when the section is placed; the wait starts when it comes into view.
    float startDelay = 0;
};

}  // namespace game
