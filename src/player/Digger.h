#pragma once
// The player's character: a grid object with a walker that stands in one cell at a time. Each frame
// it turns the four move flags of the game input into actions: left or right walks one cell sideways
// or strikes the block beside it, down and up strike the block below or above. A strike lands after a
// short delay and reaches one cell (two with the fire hammer); it makes noise, hits the object, pays
// out coins and credits missions. A landing raises dust and, with heavy boots, strikes both
// neighbours. Its protections turn some blows away; a fatal one puts it down, slows the game and asks
// the player to continue (the save-me offer): a revival at the death cell, or the end of the run.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "game/GameVars.h"
#include "world/Coord.h"
#include "world/WorldObject.h"

namespace engine {
class AudioSource;
class Collider;
class ParticleSystem;
}  // namespace engine

namespace game {

class AudioSourceController;
class CoinMagnet;

class Digger : public WorldObject {
public:
    // The answer the death routine waits for.
    enum class ActionType : int { Wait = 0, Success = 1, Failure = 2 };

    // An up or down press waits at most this long for the strike under way to end.
    static constexpr float QueueTime = 0.3f;
    // A side move ends at the latest after this long.
    static constexpr float SideMoveTime = 0.5f;
    // The unbreakable-block sound is not restarted within this long of its start.
    static constexpr float UnbreakableSoundGap = 0.3f;
    // A downward strike that met nothing keeps the strike flag this much longer.
    static constexpr float MissedDownHitTime = 0.3f;
    // Hits are ignored this long (fixed time) after a revival.
    static constexpr float SaveInvulnerabilityTime =
        static_cast<float>(GameVars::SaveInvulnerabilityTime.Ticks()) / engine::TimeSpan::TicksPerSecond;
    // Real seconds the fallen character lies in slow motion before the offer.
    static constexpr float DeathPause = 1.6f;
    // A revival disarms every row from this many below the death cell to this many above it.
    static constexpr int DisarmRowsBelow = 1;
    static constexpr int DisarmRowsAbove = 19;
    // The block a revival puts under the character over an empty shaft.
    static constexpr const char* FloorTemplate = "Cube";

    bool IsDead = false;
    bool WaitingSave = false;
    // Who dealt the last fatal blow (an enemy, a spike, ...); none for a blow from no one.
    engine::Ref<WorldObject> Killer;
    engine::Ref<engine::ParticleSystem> DustParticles;
    engine::Ref<engine::ParticleSystem> UnbreakHitLeft;
    engine::Ref<engine::ParticleSystem> UnbreakHitRight;
    engine::Ref<engine::ParticleSystem> UnbreakHitDown;
    engine::Ref<engine::ParticleSystem> UnbreakHitUp;
    // Emits while the character slides sideways fast.
    engine::Ref<engine::ParticleSystem> DragParticles;
    engine::Ref<engine::ParticleSystem> HitSidesParticles;
    std::vector<engine::Ref<engine::ParticleSystem>> HardBootsLoopParticles;
    std::vector<engine::Ref<engine::ParticleSystem>> HitSidesLoopParticles;
    // The fire-hammer blast, placed on the first struck cell.
    engine::Ref<engine::ParticleSystem> HitDistanceParticles;
    std::vector<engine::Ref<engine::ParticleSystem>> FireHammerParticles;
    std::vector<engine::Ref<engine::ParticleSystem>> ArmorParticles;
    engine::Ref<engine::ParticleSystem> ArmorBreakParticles;
    // Played on every landing.
    engine::Ref<engine::AudioSource> MoveAudio;
    engine::Ref<engine::AudioSource> HitUnbreakableAudio;
    engine::Ref<engine::AudioSource> SwingAudio;
    // The sliding sound; its volume follows the sideways speed.
    engine::Ref<engine::AudioSource> SideMoveAudio;
    engine::Ref<engine::AudioSource> SaveMeAudio;
    engine::Ref<engine::AudioSource> HammerFallAudio;
    engine::Ref<engine::AudioSource> ArmorBreakAudio;
    // The armour's loop, faded in while armour is worn; optional.
    engine::Ref<AudioSourceController> ArmorLoopAudio;
    engine::Ref<engine::AudioSource> FireHammerAudio;
    engine::Ref<engine::AudioSource> BombAudio;
    // Wait before a side or upward strike lands, and before a downward one.
    float HitDelay = 0.2f;
    float DownHitDelay = 0.2f;
    engine::Ref<engine::Object> MeshObject;
    int Bombs = 0;
    // Hard boots: blows from below are turned away.
    bool HardBoots = false;
    // Heavy boots: a landing strikes both neighbours.
    bool HitSidesWhenLanding = false;
    // Extra reach of every strike in cells (1 with the fire hammer).
    int HitDistance = 0;
    engine::Ref<game::CoinMagnet> CoinMagnet;
    // While active, blows from behind are turned away.
    engine::Ref<engine::Object> BackShield;
    bool Armor = false;
    std::vector<std::string> BuiltInItems;
    // Every blow is ignored (the ending sets it).
    bool Invulnerability = false;
    // Fixed time of the last revival, and the cell of the last death.
    float SavedTime = 0;
    game::Coord SavedCoord{0, 0, 0};
    engine::Ref<engine::ParticleSystem> HitEffect;
    engine::Ref<engine::ParticleSystem> DeathEffect;

    Digger();

    void OnStarted() override;
    void OnTick() override;
    void OnPhysicsTick() override;

    // Grid-object operations.
    void OnGrounded() override;
    void OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) override;
    // At the first section's start marker, then the walker, then the built-in items.
    void Initialize() override;
    // The chicken gives way; otherwise only into an empty cell.
    bool CanMoveTo(game::Coord newCoord, WorldObject* tile) override;
    // A step the walker refused: strike what can be broken, bump the rest.
    bool OnMoveTo(const engine::Vector3& direction, WorldObject* wo) override;
    // Coins paid to the character go to the saved game and to the run's count; an enemy's coins are
    // multiplied by a running kill combo.
    void IncrementCoins(WorldObject* source, int coins) override;
    bool KeptWhenLostFromView() const override { return true; }

    // At a given place and cell (a character replacing another during play); with the zero position
    // and Coord::None it is Initialize().
    void Initialize(const engine::Vector3& position, game::Coord coord);

    // The moves the input flags call.
    void MoveLeft();
    void MoveRight();
    void MoveDown();
    void MoveUp();
    void MoveSide(engine::Vector3 direction);
    // A side strike while falling without the parachute; true when it struck.
    bool TryAirAttack(const engine::Vector3& direction);
    engine::Routine HitRoutine(engine::Vector3 direction, engine::Ref<WorldObject> wo);
    engine::Routine HitUpDownRoutine(engine::Vector3 direction, float delay);
    // The strike itself; true when something was struck.
    bool DistanceHit(const engine::Vector3& direction);
    // Repairs the grid when a strike meets an entry that should not be there; false then.
    bool CheckValidHit(game::Coord coord, WorldObject* wo);
    // The death: down and out of the grid, slow motion, the continue offer, then the revival or the
    // end of the run. Started by a fatal OnHit only.
    engine::Routine DieRoutine(engine::Vector3 direction);
    // The revival at the death cell: a short grace, the hazards around disarmed, a floor underfoot.
    void SaveMe();
    // The cell (normalized) holds a floor block.
    bool FloorCube(game::Coord coord) const;
    // Bombs, item flags and mission progress into the saved game's memory (not flushed to storage).
    void SaveProgress();

    static void UpdateParticleEmission(const std::vector<engine::Ref<engine::ParticleSystem>>& systems,
                                       bool emit, bool clear);
    // Called by the character's animation events.
    void PlayHitEffect();
    void PlayDeathEffect();
    void StopDeathEffect();

    // The player steers the character now: alive, in a run (or the tutorial) and the game not paused.
    // Only then do the moves of the game input reach it.
    bool TakesMoves() const;
    // Whether a collider is one of the character's own (its grid box or its body).
    bool OwnsCollider(const engine::Collider& other) const;
    // A strike is under way.
    bool Hitting() const { return hitting; }
    WorldObject* HittingWo() const { return hittingWo.Get(); }
    bool HasQueuedPress() const { return static_cast<bool>(queued); }
    const engine::Vector3& LookDirection() const { return lookDirection; }
    // Turned by something that shoves the character (the squash-follow block).
    void SetLookDirection(const engine::Vector3& direction) { lookDirection = direction; }
    float SecondsSinceRunStart() const { return secondsSinceRunStart; }

private:
    bool AcceptsInput() const;
    bool UnbreakableSoundReady() const;
    // The walker companion, when there is one.
    game::Walker* OwnWalker() const;
    void PlayState(const char* state);
    // The revival's two steps on the grid.
    void DisarmAround(game::Coord center);
    void PutFloorUnder(game::Coord center);

    engine::Vector3 lookDirection;
    game::Coord lastMoveCoord{0, 0, 0};
    float lastMoveTime = 0;
    std::function<void()> queued;
    float queueTime = 0;
    bool hitting = false;
    engine::Ref<WorldObject> hittingWo;
    float secondsSinceRunStart = 0;
};

}  // namespace game
