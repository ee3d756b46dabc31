#pragma once
// Base of the grid enemies: a grid object in one cell, usually walking, that dies through its
// Breakable. It owns what every enemy shares: the attack (a prepare animation, a wait for the
// animator's attack-wait state, the strike, the hit after a delay and an optional lunge into the
// target's cell), the knock-back of enemies that take more than one hit, what happens when something
// lands on an enemy or an enemy lands on something, and the credit of kills to the player, the combo
// and the missions. The kinds of enemy decide when to attack and how to move; they drive the base
// through Attack and the two operations it adds.
//
// The strike lands only if neither side moved meanwhile and the target is still whole; cells found
// from positions are normalized and an invalid cell is never taken.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "game/MissionType.h"
#include "world/Coord.h"
#include "world/Recyclable.h"
#include "world/WorldObject.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Renderer;
}  // namespace engine

namespace game {

class Movable;

class Enemy : public WorldObject, public Recyclable {
public:
    // Animator vocabulary.
    static constexpr const char* AttackRightPrepareTrigger = "attackRightPrepare";
    static constexpr const char* AttackLeftPrepareTrigger = "attackLeftPrepare";
    static constexpr const char* AttackTrigger = "attack";
    static constexpr const char* CancelAttackTrigger = "cancelAttack";
    // The states of layer 0 in which an attack is over.
    static constexpr const char* RunRightState = "Run_Right";
    static constexpr const char* RunLeftState = "Run_Left";
    static constexpr const char* IdleState = "Idle";
    // An enemy holding more coins than this dies with the rich effect.
    static constexpr int HighCoins = 20;
    // The animator's float that faces the enemy (the x of a direction).
    static constexpr const char* DirectionFloat = "direction";

    // From the strike trigger to the hit.
    float AttackHitDelay = 0.2f;
    // Cells the enemy lunges along the attack's direction during a strike (0: none), and how long.
    int MoveOnAttack = 0;
    float MoveOnAttackTime = 0;
    engine::Ref<engine::AudioSource> AttackAudio;
    engine::Ref<engine::AudioSource> PrepareAttackAudio;
    engine::Ref<engine::AudioSource> AfterAttackAudio;
    // True while the animator is in its attack-wait state (written by EnemyAttackWait).
    bool AttackWaitState = false;
    engine::Ref<engine::ParticleSystem> ParticlesHitRight;
    engine::Ref<engine::ParticleSystem> ParticlesHitLeft;
    engine::Ref<engine::ParticleSystem> LowCoinsHitEffect;
    engine::Ref<engine::ParticleSystem> HighCoinsHitEffect;
    // Shown only while an attack runs (a weapon, a flash).
    std::vector<engine::Ref<engine::Renderer>> EnableOnAttack;
    // Landing on the enemy hurts the enemy; false: the enemy hurts whoever lands on it first.
    bool IsHitBySteppedOn = true;
    // Hits needed to kill.
    int HitResistance = 1;
    // Length of a knock-back slide.
    float FallBackTime = 0.4f;

    bool IsEnemy() const override { return true; }
    bool StruckThroughFloor() const override { return true; }

    void OnStarted() override;
    void OnDeactivated() override;
    // A reused copy forgets its last life: its blows, its attack and its knock-back.
    void OnRecycled() override;

    void OnSteppedOn(WorldObject* stepper) override;
    void OnGrounded() override;
    void OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) override;
    // Coins are taken only on screen; off screen they are lost.
    void IncrementCoins(WorldObject* source, int coins) override;
    // The revival's disarming: the enemy breaks itself.
    void Disarm() override;

    // The strike, run as a routine on the enemy; kinds may replace it.
    virtual engine::Routine AttackRoutine(engine::Vector3 direction, engine::Ref<WorldObject> target,
                                          game::Coord targetCoord, std::string triggerName);
    // Whether the enemy strikes wo: the player's character, a coin, another enemy or the chicken, and
    // never while knocked back.
    virtual bool ShouldAttack(WorldObject* wo);

    // Starts an attack on wo unless one runs; the prepare trigger follows the direction.
    void Attack(const engine::Vector3& direction, WorldObject* wo);
    void Attack(const engine::Vector3& direction, WorldObject* wo, const std::string& triggerName);
    void CancelAttack();

    engine::Routine MoveOnAttackRoutine(engine::Vector3 direction);
    engine::Routine FallBackRoutine(engine::Vector3 direction);

    bool Attacking() const { return attacking; }
    bool FallingBack() const { return fallingBack; }
    int HitCount() const { return hitCount; }

protected:
    // The mover the lunge and the knock-back switch off while they move the enemy themselves: the
    // walker, unless a kind has another.
    virtual game::Movable* Mover() const;
    // Ends an attack: hit effects stopped, attack renderers hidden, the attack cleared.
    void EndAttack();
    void ShowOnAttack(bool shown);
    // The enemy's section is the tutorial's and the tutorial is not done.
    bool InTutorial() const;
    // Takes a cell if it is valid and empty, normalized first; false (and nothing written) otherwise.
    bool MoveIntoEmptyCell(game::Coord cell);
    // The object in the cell an offset away from the enemy's own, normalized.
    WorldObject* TileAt(const game::Coord& offset) const;
    // The facing while walking in direction: that way, except while the mover brakes before a
    // blocker it will not strike, when it already faces the way it is about to turn.
    float WalkFacing(const engine::Vector3& direction, const game::Movable* mover);
    // The animator's float "direction", when there is an animator.
    void SetFacing(float x);
    // Left or right with equal chance (1 of a draw from {0, 1} gives left).
    static engine::Vector3 RandomSide();
    void PlayAudio(const engine::Ref<engine::AudioSource>& source, bool playing);
    // The player's character (subclasses included).
    static bool IsPlayer(const WorldObject* wo);
    static void Report(MissionType type);

    engine::RoutineHandle attackRoutine;
    engine::RoutineHandle fallbackRoutine;
    int hitCount = 0;

private:
    void CreditKill(WorldObject* hitter, WorldObject* medium);

    bool attacking = false;
    bool fallingBack = false;
};

}  // namespace game
