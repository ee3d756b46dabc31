#pragma once
// The character's bomb: one object per bomb button, reused for every blast. Setting it off slows time
// to a fifth and sends fire from the character's cell through the four neighbours of every cell it
// reaches, one ring every FireDelay, up to MaxRange + 1 steps away. The fire strikes what it reaches
// in the name of whoever set the bomb off and sets on fire what breaks; the character itself is never
// struck, store blocks are spared, hermetic objects stop the branch that meets them, and once the
// blast has struck the final boss it only shows flames.

#include <array>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "world/Coord.h"
#include "world/WorldObject.h"

namespace game {

class Bomb : public WorldObject {
public:
    // Game seconds between two rings of the spread.
    float FireDelay = 0.1f;
    int MaxRange = 5;
    // Moved to each cell the fire reaches and burst there.
    engine::Ref<engine::ParticleSystem> FireEffect;

    void Activate(WorldObject* activator);
    engine::Routine ExplodeRoutine();
    engine::Routine FireRoutine(game::Coord coord, engine::Vector3 direction, int range);
    // Every system of the fire effect bursts once, as many particles as its first burst holds.
    void EmitParticles();

    // The cells the current blast has reached, the character's own first.
    const std::vector<game::Coord>& Exploded() const { return exploded; }
    bool HitDragon() const { return hitDragon; }
    WorldObject* Activator() const { return activator.Get(); }

private:
    // The game's slow-motion fade (on the game object); without the game one of the time scale alone.
    void StartFade(float timeScale, float pitch, float length);
    bool Reached(const game::Coord& c) const;

    engine::Ref<WorldObject> activator;
    std::vector<game::Coord> exploded;
    bool hitDragon = false;
    std::array<engine::ParticleBurst, 3> bursts{};
};

}  // namespace game
