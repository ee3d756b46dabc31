#pragma once
// The final boss: a large dragon at the end of the structure. It is no grid object itself; the cells
// its body fills hold FinalDragonHitBox objects that pass every hit on to it. While the character
// stands on ground close by, it runs attack cycles: it bites a character near it (column 6 or more)
// and lobs a DragonFireball at one further away. Three hits kill it; its death pays 1,000 coins,
// rescues the current character, reports the escape and starts the ending (the operation "DoEnding"
// sent to the Ending object).

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class AudioSource;
class Object;
class ParticleSystem;
}  // namespace engine

namespace game {

class WorldObject;

class FinalDragon : public engine::Component {
public:
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::Object> FireStart;
    float AttackPeriod = 1;
    engine::PrefabRef Fireball;
    engine::Ref<engine::ParticleSystem> FireParticles;
    float HitPoints = 3;
    engine::Ref<engine::AudioSource> AttackAudio;
    engine::Ref<engine::AudioSource> HitAudio;
    engine::Ref<engine::AudioSource> MusicAudio;
    engine::Ref<engine::AudioSource> LandAudio;
    engine::Ref<engine::AudioSource> BiteAudio;
    engine::Ref<engine::AudioSource> BellyHit;
    engine::Ref<engine::Object> Ending;
    bool IsDead = false;

    // The character within this distance and on the ground draws attacks; within MusicRange the
    // music plays.
    static constexpr float AttackRange = 10;
    static constexpr float MusicRange = 12;
    // No cycle starts this soon after a hit.
    static constexpr float HitRecovery = 2;
    static constexpr float CyclePause = 1.5f;
    // Columns up to this one get the fireball, those beyond it the bite.
    static constexpr int FarColumn = 5;
    static constexpr int BiteColumn = 8;
    static constexpr int Reward = 1000;

    void OnCreated() override;
    void OnStarted() override;
    void OnPhysicsTick() override;

    void OnHit(const engine::Vector3& direction, WorldObject* hitter);
    // A bump against its body: it bounces, no damage.
    void OnHammerHit();
    void Die();
    engine::Routine AttackRoutine();

    // The clips' events.
    void AttackStartEvent();
    void IntroAudioEvent();
    void AttackEvent();
    void BiteAttackEvent();

    bool Started() const { return started; }

    // Bosses beaten since the program started, for the simulation's summary.
    static inline int TotalDeaths = 0;

private:
    float lastAttack = -1000;
    float hitTime = -1000;
    bool firstAttack = true;
    bool started = false;
};

}  // namespace game
