#pragma once
// The spider crawls over the faces of blocks in any orientation: along floors, up walls, along
// ceilings, round outer edges and into inner corners. It has no walker and no gravity of its own: it
// keeps its travel direction and its up (pointing away from the face it clings to) and moves one cell
// at a time, taking the target cell at once and turning its body over the physics steps. When the
// block it clings to goes it drops, upright again. It strikes the player's character, coins and the
// chicken, not other enemies.

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "objects/Enemy.h"

namespace game {

class EnemySpider : public Enemy {
public:
    engine::Ref<engine::AudioSource> RunAudio;
    // A straight cell takes 1 / Speed seconds.
    float Speed = 5;
    // Travel direction and up, unit grid vectors.
    engine::Vector3 direction = engine::Vector3::Right();
    engine::Vector3 up = engine::Vector3::Up();
    // A move is under way.
    bool moving = false;

    // The travel direction in the spider's own frame (x > 0: toward its right).
    engine::Vector3 LocalDirection() const;

    void OnPhysicsTick() override;
    void OnDeactivated() override;
    // Upright and heading right again, as built.
    void OnRecycled() override;

    // Half of the spiders set off the other way; the grid object's own step is not run.
    void Initialize() override;
    bool ShouldAttack(WorldObject* wo) override;

    // Takes the target cell at once, then moves and turns the body onto it over time seconds.
    engine::Routine Move(game::Coord target, engine::Vector3 targetUp, engine::Vector3 targetDirection,
                         float time);

private:
    void StartMove(const game::Coord& target, const engine::Vector3& targetUp,
                   const engine::Vector3& targetDirection, float time);
};

}  // namespace game
