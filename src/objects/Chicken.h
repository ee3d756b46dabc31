#pragma once
// The chicken companion: it records the trail of cells the character passes through and, whenever its
// walker is at rest, walks one column toward the oldest of them, so that it follows the character
// column by column and falls wherever the character fell. The character gives way to it and bats it
// upward (a hop); any other blow kills it in a ragdoll. It is lost when the character gets more than
// 20 rows ahead or its section is dropped.

#include <deque>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "world/WorldObject.h"

namespace engine {
class AudioSource;
}

namespace game {

class Chicken : public WorldObject {
public:
    engine::Ref<engine::Object> Mesh;
    float JumpVelocity = 5;
    engine::Ref<engine::AudioSource> FallingLoop;

    // The character further ahead than this many rows loses it.
    static constexpr int LostAfterRows = 20;
    // A step ends after one column or this long.
    static constexpr float StepTime = 0.5f;

    bool KeptWhenLostFromView() const override { return true; }
    bool MakesWayForCharacter() const override { return true; }

    void Initialize() override;
    void OnSteppedOn(WorldObject* stepper) override;
    void OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) override;
    void OnPhysicsTick() override;
    void OnDeactivated() override;

    void MoveSide(engine::Vector3 direction);
    engine::Routine IdleAnimations();

    bool Active() const { return active; }
    const std::deque<game::Coord>& Trail() const { return queue; }

private:
    bool Grounded() const;

    game::Coord lastMoveCoord = game::Coord::None;
    float lastMoveTime = 0;
    std::deque<game::Coord> queue;
    bool active = false;
};

}  // namespace game
