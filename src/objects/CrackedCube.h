#pragma once
// The cracked floor block: it gives way BreakDelay seconds after something first stands on it and is
// removed half that time later. A block cracks once, however often it is stepped on; the first
// stepper is credited with the break. A hit breaks it at once.

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "world/Recyclable.h"
#include "world/WorldObject.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace game {

class CrackedCube : public WorldObject, public Recyclable {
public:
    // Game time from the first step onto the block to its break.
    float BreakDelay = 0.5f;
    engine::Ref<engine::AudioSource> CrackingAudio;
    engine::Ref<engine::ParticleSystem> CrackingParticles;

    void OnSteppedOn(WorldObject* stepper) override;
    void OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) override;
    bool GivesWayUnderfoot() const override { return true; }

    // Cracks (sound, dust and the block's default legacy clip), breaks in the breaker's name and
    // removes the block.
    engine::Routine AutoBreakRoutine(engine::Ref<WorldObject> breaker);
    bool Breaking() const { return breaking; }
    // A reused copy cracks afresh.
    void OnRecycled() override { breaking = false; }

private:
    bool breaking = false;
};

}  // namespace game
