/*
 * Turns the input flags into walker moves and strikes on the grid, and settles what a strike does
 * to the cells it reaches. The frame tick calls the moves; those start routines that raise the
 * strike flag, wait out the swing and then call DistanceHit, which looks the cells up afresh. The
 * physics tick replays a press kept during a strike, ends side moves and keeps the looping effects
 * in step with the state. The strike flag and its target are shared state: up and down presses
 * wait on the flag, and OnHit spares the character from the target.
 */
#include "player/Digger.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/AudioSourceController.h"
#include "game/GameTime.h"
#include "game/GameVars.h"
#include "game/SaveGame.h"
#include "player/DiggerHost.h"
#include "player/GameInput.h"
#include "world/Breakable.h"
#include "world/Direction.h"
#include "world/TileMap.h"
#include "world/Walker.h"
#include "world/World.h"
#include "world/WorldHost.h"

namespace game {

namespace {

constexpr const char* PlayerTag = "Player";

World* TheWorld() {
    return World::HasInstance() ? World::GetInstance() : nullptr;
}

float Now() {
    return engine::Time::GameTime();
}

void Play(const engine::Ref<engine::AudioSource>& source) {
    if (engine::AudioSource* s = source.Get()) s->Play();
}

void Play(const engine::Ref<engine::ParticleSystem>& system) {
    if (engine::ParticleSystem* p = system.Get()) p->Play();
}

void Report(MissionType type) {
    if (DiggerHost* host = DiggerHost::Find(); host && host->UpdateProgress) host->UpdateProgress(type);
}

void MakeNoise(const WorldObject& at) {
    if (DiggerHost* host = DiggerHost::Find(); host && host->MakeNoise)
        host->MakeNoise(at.Owner().Position());
}

// The cell count steps away in direction, as the strikes count them (the row is not normalized).
Coord StepsAway(const Coord& from, const engine::Vector3& direction, int count) {
    return from + Coord(direction * static_cast<float>(count));
}

}  // namespace

Digger::Digger() {
    ExposeOperation("PlayHitEffect", [this] { PlayHitEffect(); });
    ExposeOperation("PlayDeathEffect", [this] { PlayDeathEffect(); });
    ExposeOperation("StopDeathEffect", [this] { StopDeathEffect(); });
}

void Digger::OnStarted() {
    if (game::Walker* walker = OwnWalker()) walker->Animator = Animator;
    SavedTime = 0;
    SavedCoord = {0, 0, 0};
}

// Compares the owning objects by identity, so a collider on another object does not count, not
// even one on a child.
bool Digger::OwnsCollider(const engine::Collider& other) const {
    return &other.Owner() == &Owner();
}

game::Walker* Digger::OwnWalker() const {
    return Walker.Get();
}

// Until the tutorial is complete, input is taken at once; afterwards it waits for the run to
// start.
bool Digger::AcceptsInput() const {
    if (!SaveGame::Instance().TutorialComplete()) return true;
    // Without the world's host there is no run to wait for.
    const WorldHost* worldHost = WorldHost::Find();
    return !worldHost || worldHost->RunStarted();
}

bool Digger::TakesMoves() const {
    // Paused, a press would start a strike that waits for the game to go on.
    return !IsDead && !GameTime::Paused() && AcceptsInput();
}

// The flags are handled independently, so several can act in one tick; with both sides set, right
// comes last and decides the look direction. The run clock stands still whenever moves are not
// taken.
void Digger::OnTick() {
    if (!TakesMoves()) return;
    if (GameInput::HasInstance()) {
        const GameInput& input = GameInput::Instance();
        if (input.Left) MoveLeft();
        if (input.Right) MoveRight();
        if (input.Down) MoveDown();
        if (input.Up) MoveUp();
    }
    secondsSinceRunStart += engine::Time::DeltaTime();
}

// The emission updates come before the death check, so that the first step after a death turns the
// loops off.
void Digger::OnPhysicsTick() {
    game::Walker* walker = OwnWalker();
    const bool alive = !IsDead;
    UpdateParticleEmission(HitSidesLoopParticles, alive && HitSidesWhenLanding, false);
    UpdateParticleEmission(HardBootsLoopParticles, alive && HardBoots, false);
    UpdateParticleEmission(ArmorParticles, alive && Armor, true);
    // The hammer's fire is hidden while the walker is off the ground with air control; without a
    // walker it shows.
    const bool hammerShows = !walker || !walker->AirControl || walker->IsGrounded;
    UpdateParticleEmission(FireHammerParticles, alive && HitDistance >= 1 && hammerShows, false);
    if (AudioSourceController* loop = ArmorLoopAudio.Get()) loop->TargetVolume = alive && Armor ? 1.0f : 0.0f;
    if (IsDead) return;

    // The press is moved out and the slot cleared before the call, because the press may fill the
    // slot again. One older than QueueTime is dropped: after 0.2 s it still runs, after 0.35 s it
    // is lost.
    if ((!walker || !walker->Moving()) && !hitting && queued) {
        std::function<void()> press = std::move(queued);
        queued = nullptr;
        if (Now() - queueTime < QueueTime) press();
    }

    if (walker) {
        // A side move begun in column 3 ends once the character is in column 4, or after
        // SideMoveTime if it never gets there. Until then each step tries an air strike, so a move
        // that turns into a fall can still hit a block beside it.
        if (Coord.x != lastMoveCoord.x || Now() - lastMoveTime > SideMoveTime) {
            walker->Stop();
        } else if (TryAirAttack(walker->Direction)) {
            walker->Stop();
        }
        if (engine::ParticleSystem* drag = DragParticles.Get())
            drag->EmissionEnabled = std::fabs(walker->Velocity.x) > 2;
        // Speed serves directly as volume, capped at 1: 0.4 gives 0.4, 3 gives 1, and in the air
        // the sound is silent.
        if (engine::AudioSource* slide = SideMoveAudio.Get())
            slide->SetVolume(walker->IsGrounded ? std::min(std::fabs(walker->Velocity.x), 1.0f) : 0.0f);
    }
}

void Digger::MoveLeft() {
    if (!IsDead) MoveSide(engine::Vector3::Left());
}

void Digger::MoveRight() {
    if (!IsDead) MoveSide(engine::Vector3::Right());
}

// During a strike the press is kept instead of starting a second routine. There is one slot,
// shared with MoveUp, so the latest press wins.
void Digger::MoveDown() {
    if (IsDead) return;
    if (!hitting) {
        StartRoutine(HitUpDownRoutine(engine::Vector3::Down(), DownHitDelay));
    } else {
        queued = [this] { MoveDown(); };
        queueTime = Now();
    }
}

void Digger::MoveUp() {
    if (IsDead) return;
    if (!hitting) {
        StartRoutine(HitUpDownRoutine(engine::Vector3::Up(), HitDelay));
    } else {
        queued = [this] { MoveUp(); };
        queueTime = Now();
    }
}

// Looks along the reach for the first occupied cell, which alone decides between strike and step.
// With HitDistance 1, an empty neighbour and a breakable block behind it give a strike, not a
// step. When nothing is in reach, the walker moves.
void Digger::MoveSide(engine::Vector3 direction) {
    lookDirection = direction;
    if (TryAirAttack(direction)) return;
    World* world = TheWorld();
    if (world) {
        for (int i = 0; i <= HitDistance; ++i) {
            WorldObject* tile = world->GetTile(StepsAway(Coord, direction, i + 1));
            if (!tile) continue;
            // Taken off the grid before the walker moves, so the step finds the cell empty. This
            // holds for the adjacent cell only; farther out the object is judged like any other.
            if (i == 0 && tile->MakesWayForCharacter()) {
                tile->RemoveCoord();
                break;
            }
            if (tile->BreakableBy(this)) {
                StartRoutine(HitRoutine(direction, tile));
                // Only a block already gone (no strike delay) over solid ground, with nothing walking
                // above it, lets the same press move on.
                const game::Coord adjacent = StepsAway(Coord, direction, 1);
                const WorldObject* below =
                    world->GetTile(world->NormalizeCoord(adjacent + game::Coord::Down));
                const WorldObject* above = world->GetTile(world->NormalizeCoord(adjacent + game::Coord::Up));
                const bool walkerAbove = above && above->Walker;
                if (tile->Broken() && below && below->Hermetic && !walkerAbove) break;
                return;
            }
            // Unbreakable: the walker refuses the step and reports the block through OnMoveTo.
            break;
        }
    }
    if (game::Walker* walker = OwnWalker()) walker->Move(direction);
    // The start cell and time from which OnPhysicsTick works out when to stop this move.
    lastMoveCoord = Coord;
    lastMoveTime = Now();
}

// Looks one cell away whatever HitDistance is. A false result tells MoveSide to go on with its
// normal handling and lets OnPhysicsTick leave the walker moving. The side check matters there,
// since the walker's own direction is passed in.
bool Digger::TryAirAttack(const engine::Vector3& direction) {
    const game::Walker* walker = OwnWalker();
    if (!walker || walker->IsGrounded || walker->AirControl) return false;
    if (!Direction::IsSide(direction)) return false;
    World* world = TheWorld();
    WorldObject* tile = world ? world->GetTile(StepsAway(Coord, direction, 1)) : nullptr;
    if (!tile || !tile->BreakableBy(this)) return false;
    StartRoutine(HitRoutine(direction, tile));
    return true;
}

void Digger::PlayState(const char* state) {
    if (engine::Animator* animator = Animator.Get()) animator->PlayInFixedTime(state, 0, 0);
}

// The parameters are taken by value because they must outlive the caller across the wait. The
// object passed in only fills hittingWo, for the parry and for OnHit's exemption; the cells struck
// are those DistanceHit finds when the wait is over. With HitDelay 0 nothing suspends.
engine::Routine Digger::HitRoutine(engine::Vector3 direction, engine::Ref<WorldObject> wo) {
    Play(SwingAudio);
    PlayState(Direction::Same(direction, engine::Vector3::Left()) ? "jumpHit LEFT" : "jumpHit RIGHT");
    hittingWo = wo;
    hitting = true;
    if (HitDelay > 0) co_await engine::WaitForSeconds(HitDelay);
    DistanceHit(direction);
    hittingWo.Reset();
    hitting = false;
}

// Also false when there is no sound, which lets callers play HitUnbreakableAudio without a null
// check once this returns true. A sound 0.2 s into playing blocks a restart; at 0.35 s it no
// longer does.
bool Digger::UnbreakableSoundReady() const {
    const engine::AudioSource* sound = HitUnbreakableAudio.Get();
    return sound && (!sound->IsPlaying() || sound->Time() > UnbreakableSoundGap);
}

// The watched cell is fixed at the start, while DistanceHit later counts from wherever the
// character then stands. Looking forward matches no sideways blow, so the back shield turns none
// away until the next side move.
engine::Routine Digger::HitUpDownRoutine(engine::Vector3 direction, float delay) {
    const bool up = Direction::Same(direction, engine::Vector3::Up());
    lookDirection = engine::Vector3::Forward();
    const game::Coord adjacent = StepsAway(Coord, direction, 1);
    World* world = TheWorld();
    WorldObject* tile = world ? world->GetTile(adjacent) : nullptr;
    hittingWo = tile;
    hitting = true;
    const bool unbreakable = tile && !tile->BreakableBy(this);
    // An upward swing at something breakable starts without a target, so OnHit grants no exemption
    // for it until the first physics step below looks the cell up again.
    if (!unbreakable && up) hittingWo.Reset();
    if (Animator && !Owner().CompareTag(PlayerTag)) {
        // Joins two parts into the trigger name: an unbreakable block above gives "wallHitUp", a
        // free swing down gives "hitDown".
        Animator->SetTrigger(std::string(unbreakable ? "wallHit" : "hit") + (up ? "Up" : "Down"));
    }
    PlayState("jumpHit RIGHT");
    if (!unbreakable) Play(SwingAudio);

    const game::Walker* walker = OwnWalker();
    const bool inAir = !walker || !walker->IsGrounded;
    // A downward strike in the air lands at once; a grounded one and every upward one wait. A
    // character without a walker counts as being in the air.
    if (up || !inAir) {
        const float start = engine::Time::FixedTime();
        // A hair of slack so that float rounding of the clock never adds a step to the wait.
        while (engine::Time::FixedTime() - start < delay - 1e-4f) {
            // World and cell are read again after each suspension, since either may have changed.
            // Whatever has entered the cell by then becomes the object to parry.
            co_await engine::NextPhysicsStep{};
            World* now = TheWorld();
            hittingWo = now ? now->GetTile(adjacent) : nullptr;
        }
    }

    // Goes by the verdict from before the wait, even if the cell has changed since.
    if (unbreakable && UnbreakableSoundReady()) {
        HitUnbreakableAudio->Play();
        Play(up ? UnbreakHitUp : UnbreakHitDown);
    }
    const bool landed = DistanceHit(direction);
    hittingWo.Reset();
    // After a miss the flag stays up, so further up and down presses are queued, but the target is
    // already cleared and exempts nothing from OnHit.
    if (!up && !landed) co_await engine::WaitForSeconds(MissedDownHitTime);
    hitting = false;
}

// Runs in three stages: the parry, the chicken overhead, then the cells outward from the
// character. The death check is needed because the character can die while the swing is waiting.
bool Digger::DistanceHit(const engine::Vector3& direction) {
    if (IsDead) return false;
    World* world = TheWorld();
    if (!world) return false;
    bool struck = false;

    // Parries of what exploded against the character, or is flying at it, during the swing.
    if (WorldObject* parried = hittingWo.Get()) {
        // Instead ends the strike here as a success; ThenStrike counts as a hit and still goes on
        // to the cells; None leaves the result to the cells.
        const WorldObject::Parry parry = parried->SwingParry();
        if (parry != WorldObject::Parry::None) parried->OnHit(direction, this, nullptr);
        if (parry == WorldObject::Parry::Instead) return true;
        struck = parry == WorldObject::Parry::ThenStrike;
    }

    const bool up = Direction::Same(direction, engine::Vector3::Up());
    if (const WorldHost* host = WorldHost::Find(); host && up) {
        // Found through the host and matched by cell. Hitting it does not count towards the
        // result.
        WorldObject* chicken = host->Chicken();
        if (chicken && !chicken->Broken() && chicken->Coord == world->NormalizeCoord(Coord + game::Coord::Up))
            chicken->OnHit(direction, this, nullptr);
    }

    const bool down = Direction::Same(direction, engine::Vector3::Down());
    const game::Walker* walker = OwnWalker();
    for (int i = 0; i <= HitDistance; ++i) {
        // Normalizing carries a cell past a section's edge into the neighbouring section. With
        // HitDistance 1 the loop visits the cells one and two steps away.
        const game::Coord cell = world->NormalizeCoord(StepsAway(Coord, direction, i + 1));
        WorldObject* wo = world->GetTile(cell);

        engine::ParticleSystem* blast = HitDistanceParticles.Get();
        if (HitDistance > 0 && i == 0 && blast && (!wo || wo->BreakableBy(this)) &&
            world->GetSection(cell.Section)) {
            blast->Owner().SetPosition(world->GetPositionFromCoord(cell));
            // The blast points along the strike: right gives 0 degrees, up gives 90.
            const float angle = std::atan2(direction.y, direction.x) * engine::Mathf::Rad2Deg;
            blast->Owner().SetRotation(engine::Quaternion::Euler(0, 0, angle));
            blast->Play();
            Play(FireHammerAudio);
        }

        // The validity check comes first because it also repairs the grid, and it accepts null,
        // hence the separate test. An empty or repaired cell does not stop the strike; the next
        // one is still tried.
        if (!CheckValidHit(cell, wo) || !wo || wo == this) continue;
        MakeNoise(*wo);
        wo->OnHit(direction, this, nullptr);
        struck = true;
        // Objects already broken were rejected above, so true here means this very blow broke it,
        // and a kill is credited once. An upward kill in mid-air earns both reports.
        const bool broken = wo->Broken();
        if (broken && HitDistance > 0 && blast) {
            if (game::Breakable* breakable = wo->Breakable.Get()) breakable->LightFire();
        }
        if (broken && wo->IsEnemy()) {
            if (up) Report(MissionType::KillFromBelow);
            if (walker && !walker->IsGrounded) Report(MissionType::KillWhileFalling);
        }
        // An object that survives shields whatever is behind it.
        if (!broken || wo->StopsReachingStrike()) break;
        if (wo->Hermetic && down) {
            // Through a solid floor only onto an enemy or a spike right behind it.
            const WorldObject* behind =
                world->GetTile(world->NormalizeCoord(StepsAway(Coord, direction, i + 2)));
            if (!behind || !behind->StruckThroughFloor()) break;
        }
    }
    return struck;
}

// Expects a normalized coord, as its section index is used for the repair. A null object is valid:
// the cell is simply empty.
bool Digger::CheckValidHit(game::Coord coord, WorldObject* wo) {
    if (!wo) return true;
    World* world = TheWorld();
    if (!wo->Owner().ActiveInHierarchy()) {
        engine::Log::Error("Hitting inactive element " + wo->ToString(), &wo->Owner());
        wo->RemoveCoord();
        return false;
    }
    if (world && world->GetTile(wo->Coord) != wo) {
        engine::Log::Error("Hitting element in inconsistent coord " + wo->ToString(), &wo->Owner());
        // Clears the struck cell rather than calling RemoveCoord, because the object's own Coord
        // names a different entry, which may be right or belong to something else.
        if (TileMap* section = world->GetSection(coord.Section)) section->Remove(coord);
        return false;
    }
    if (wo->Broken()) {
        engine::Log::Error("Hitting broken element " + wo->ToString(), &wo->Owner());
        wo->RemoveCoord();
        return false;
    }
    return true;
}

bool Digger::CanMoveTo(game::Coord newCoord, WorldObject* tile) {
    if (tile && tile->MakesWayForCharacter()) return true;
    return WorldObject::CanMoveTo(newCoord, tile);
}

// True only for an object that gives way; starting a strike still refuses the step. The sound
// check limits the whole bump, so holding against a wall does not repeat the noise, the animation
// or OnHammerBump within the gap. OnHammerBump returning true replaces the standard sound.
bool Digger::OnMoveTo(const engine::Vector3& direction, WorldObject* wo) {
    if (!wo) return false;
    if (wo->MakesWayForCharacter()) return true;
    if (wo->BreakableBy(this)) {
        StartRoutine(HitRoutine(direction, wo));
        return false;
    }
    if (!UnbreakableSoundReady()) return false;
    MakeNoise(*wo);
    const bool left = Direction::Same(direction, engine::Vector3::Left());
    if (!wo->OnHammerBump()) HitUnbreakableAudio->Play();
    if (Animator) Animator->SetTrigger(left ? "wallHitLeft" : "wallHitRight");
    Play(left ? UnbreakHitLeft : UnbreakHitRight);
    return false;
}

void Digger::OnGrounded() {
    Play(DustParticles);
    Play(MoveAudio);
    if (!HitSidesWhenLanding) return;
    Play(HammerFallAudio);
    Play(HitSidesParticles);
    World* world = TheWorld();
    if (!world) return;
    const engine::Vector3 sides[2] = {engine::Vector3::Left(), engine::Vector3::Right()};
    for (const engine::Vector3& side : sides) {
        WorldObject* tile = world->GetTile(Coord + game::Coord(side));
        // Strikes directly, without DistanceHit, so a landing makes no noise call and credits no
        // falling kill. Hermetic neighbours are left alone.
        if (tile && !tile->Hermetic) tile->OnHit(side, this, nullptr);
    }
}

void Digger::IncrementCoins(WorldObject* source, int coins) {
    if (source && source->IsEnemy()) {
        // Only a combo still running counts: the combo is counted up after the coins are paid, so the
        // first kill after a lull would otherwise be paid at the rate of an old streak.
        const DiggerHost* host = DiggerHost::Find();
        if (host && host->Combo && host->LastKilledTime) {
            const int combo = host->Combo();
            // Multiplied in 64 bits and then clamped, so a large combo cannot overflow: 5 coins at
            // combo 3 pay 15, while combo 1 pays the plain 5.
            if (combo > 1 && Now() - host->LastKilledTime() < GameVars::ComboWindow)
                coins = engine::Mathf::ClampToInt(std::int64_t{coins} * combo);
        }
    }
    SaveGame& save = SaveGame::Instance();
    save.SetPlayerCoins(engine::Mathf::SaturatingAdd(save.PlayerCoins(), coins));
    Coins = engine::Mathf::SaturatingAdd(Coins, coins);
}

// Places the character before the base initialization, and activates items after it. Without a
// usable section or marker it logs an error and carries on from where it stands.
void Digger::Initialize() {
    World* world = TheWorld();
    TileMap* first = nullptr;
    if (world) {
        for (const auto& ref : world->Sections) {
            TileMap* section = ref.Get();
            if (section && !section->IsLoadingSection) {
                first = section;
                break;
            }
        }
    }
    if (!first) {
        engine::Log::Error("Digger.Initialize: was called without sections", &Owner());
    } else if (const engine::Object* marker = first->StartPosition.Get()) {
        const engine::Vector3 at = marker->Position();
        SetPosition(at);
        // The marker's world position is turned into the section's local space first, as the cell
        // lookup expects.
        MoveCoord(first->GetCoordFromLocalPosition(first->Owner().InverseTransformPoint(at)));
    } else {
        engine::Log::Error("Digger.Initialize: first section doesn't have a start position", &Owner());
    }
    WorldObject::Initialize();
    DiggerHost* host = DiggerHost::Find();
    if (!host || !host->ActivateItem) return;
    for (const std::string& item : BuiltInItems)
        host->ActivateItem(*this, item);
}

void Digger::Initialize(const engine::Vector3& position, game::Coord coord) {
    // Both must be unset; a zero position with a real cell is a valid place. The path below
    // activates no built-in items.
    if (Direction::IsZero(position) && coord == game::Coord::None) {
        Initialize();
        return;
    }
    SetPosition(position);
    MoveCoord(coord);
    WorldObject::Initialize();
}

// Without clear, particles already in the air live out their time; with it they vanish as soon as
// emission is off.
void Digger::UpdateParticleEmission(const std::vector<engine::Ref<engine::ParticleSystem>>& systems,
                                    bool emit, bool clear) {
    for (const auto& ref : systems) {
        engine::ParticleSystem* system = ref.Get();
        if (!system) continue;
        system->EmissionEnabled = emit;
        if (clear && !emit) system->Clear();
    }
}

// This and the two methods below act only on an object with the player tag, so other characters
// sharing the animations show no effect.
void Digger::PlayHitEffect() {
    if (Owner().CompareTag(PlayerTag)) Play(HitEffect);
}

void Digger::PlayDeathEffect() {
    if (Owner().CompareTag(PlayerTag)) Play(DeathEffect);
}

void Digger::StopDeathEffect() {
    if (engine::ParticleSystem* effect = DeathEffect.Get(); effect && Owner().CompareTag(PlayerTag))
        effect->Stop();
}

}  // namespace game
