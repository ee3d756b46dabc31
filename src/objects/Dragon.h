#pragma once
// The chasing dragon. It sleeps at the first section's anchor until the first noise of the game,
// wakes, and then every 0.1 s looks for a perch at the outer end of the character's row from which
// its fire can sweep the row. It lands there, holds the perch for 7.5 s and, each time its attack
// clip reaches the fire moment (AttackEvent), sweeps the row from the outside inward, breaking and
// setting alight what it hits, until the fire meets a solid block that survives. A character just
// revived is spared until it has dug below its revival row.
//
// A grid object so that it can be the hitter of a blow and be told apart by type, but it never takes
// a cell. Its clips fix the timing and call the operations below by name.

#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "world/WorldObject.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Renderer;
}  // namespace engine

namespace game {

class Digger;

class Dragon : public WorldObject {
public:
    struct AttackSpot {
        // The outermost object of the character's row on one side, where the dragon lands.
        engine::Ref<WorldObject> AttackTile;
        // The way the fire travels, from that side toward the character.
        engine::Vector3 Direction;
    };

    // Time between two cells of the fire sweep.
    float FireDelay = 0.01f;
    engine::Ref<engine::ParticleSystem> FireEffect;
    engine::Ref<engine::ParticleSystem> FireExplosionEffect;
    engine::Ref<engine::AudioSource> Sleeps;
    engine::Ref<engine::AudioSource> Fire;
    engine::Ref<engine::AudioSource> Wakes;
    engine::Ref<engine::AudioSource> Land;
    engine::Ref<engine::AudioSource> Launch;
    // The camera shakes only while it is seen.
    engine::Ref<engine::Renderer> Renderer;
    std::vector<engine::Ref<engine::ParticleSystem>> SleepParticles;
    // The visible model, hidden while the dragon lands.
    engine::Ref<engine::Object> ghostModel;

    // How long a perch is held, and how long the landing keeps the model hidden.
    static constexpr float HoldTime = 7.5f;
    static constexpr float LandingTime = 0.5f;
    static constexpr float WakeTime = 5;
    static constexpr float SearchPeriod = 0.1f;
    // A character that left the fire's cell this recently before the fire reached it had a near miss.
    static constexpr float NearMissWindow = 0.5f;

    bool TakesCellFromPlace() const override { return false; }

    void OnCreated() override;
    void OnStarted() override;
    void OnActivated() override;
    void OnDestroyed() override;
    void OnPhysicsTick() override;

    engine::Routine DragonRoutine();
    std::optional<AttackSpot> FindAttack(WorldObject* target);
    std::optional<AttackSpot> FindAttack(WorldObject* target, engine::Vector3 dir);
    engine::Routine AttackRoutine(AttackSpot spot);
    engine::Routine FireRoutine();
    // The character stands at or above the row where it was last revived, in a section still live.
    bool DiggerWasSaved() const;
    void CheckNearMissDragonFire(game::Coord coord);
    bool IsInvisibleModel() const;

    // The clips' events.
    void AttackEvent();
    void LandEvent();
    void LaunchEvent();
    void ShakeEvent();
    void EmitParticles();
    void PlayNostrilParticles();
    void DragonSleepStart();
    void CanAbortAttack() {}
    void VisibleModel();
    void NotVisibleModel();

    // Perches taken and characters killed by the fire by every dragon since the program started (the
    // simulate summary reads them).
    static inline int TotalAttacks = 0;
    static inline int TotalKills = 0;

    bool Awake() const { return awake; }
    const std::optional<AttackSpot>& HeldSpot() const { return attackSpot; }
    const engine::Vector3& LastAttackDir() const { return lastAttackDir; }

private:
    // A solid block that the dragon can neither see nor breathe through. The section's own side walls
    // are where it perches, so they do not count.
    static bool Blocks(const WorldObject* wo);

    std::optional<AttackSpot> attackSpot;
    engine::Vector3 lastAttackDir = engine::Vector3::Right();
    bool awake = false;
    float lastTimeOnAttackSpot = -1000;
    game::Coord lastCoordOnAttackSpot = game::Coord::None;
    engine::ListenerId noiseListener = 0;
};

}  // namespace game
