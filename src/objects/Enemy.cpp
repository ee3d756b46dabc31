/*
 * Runs the timed parts of an enemy's life as routines and settles the blows it gives and takes.
 * Attack starts one routine that waits on the animator, strikes through the target's OnHit and may
 * start a second routine for the lunge; a blow below the hit limit starts the knock-back, which
 * cancels the attack. The attacking and fallingBack flags tie these together: they refuse a second
 * start, end the lunge early and keep a knocked-back enemy from picking targets. A blow that kills
 * goes on to the effects, the host's callbacks and the missions.
 */
#include "objects/Enemy.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/loop/Time.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "game/SaveGame.h"
#include "game/Tween.h"
#include "objects/Chicken.h"
#include "objects/Fireball.h"
#include "objects/PushCube.h"
#include "objects/Spike.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "world/Breakable.h"
#include "world/Coin.h"
#include "world/Direction.h"
#include "world/Movable.h"
#include "world/TileMap.h"
#include "world/Walker.h"
#include "world/World.h"

namespace game {

namespace {

World* TheWorld() {
    return World::HasInstance() ? World::GetInstance() : nullptr;
}

void Play(const engine::Ref<engine::AudioSource>& source) {
    if (engine::AudioSource* s = source.Get()) s->Play();
}

void Play(const engine::Ref<engine::ParticleSystem>& system) {
    if (engine::ParticleSystem* p = system.Get()) p->Play();
}

void Stop(const engine::Ref<engine::ParticleSystem>& system) {
    if (engine::ParticleSystem* p = system.Get()) p->Stop();
}

float Eased(float elapsed, float length) {
    // A zero length counts as already finished, which also keeps the division below from dividing
    // by zero.
    if (length <= 0) return 1;
    return std::clamp(Tween::CubicEaseInOut(elapsed / length, 0, 1, 1), 0.0f, 1.0f);
}

bool BackInRunOrIdle(const engine::Animator& animator) {
    const engine::AnimatorStateInfo state = animator.GetCurrentState(0);
    return state.IsName(Enemy::RunRightState) || state.IsName(Enemy::RunLeftState) ||
           state.IsName(Enemy::IdleState);
}

}  // namespace

game::Movable* Enemy::Mover() const {
    return Walker.Get();
}

void Enemy::OnStarted() {
    ShowOnAttack(false);
}

void Enemy::OnRecycled() {
    hitCount = 0;
    attacking = false;
    fallingBack = false;
    AttackWaitState = false;
    attackRoutine = {};
    fallbackRoutine = {};
    ShowOnAttack(false);
}

// The stopped routines can no longer clear their own flags. Left set, attacking would make Attack
// refuse every later call, and fallingBack would keep ShouldAttack false.
void Enemy::OnDeactivated() {
    // Routines stop with the object.
    attacking = false;
    fallingBack = false;
}

float Enemy::WalkFacing(const engine::Vector3& direction, const game::Movable* mover) {
    // Braking before something it will not strike, a walker heading right (x = 1) already gets -1;
    // before a target it keeps 1.
    if (mover && mover->CurrentTrajectory().Active() && mover->CurrentTrajectory().Decelerating())
        return ShouldAttack(mover->MoveTo()) ? direction.x : -direction.x;
    return direction.x;
}

void Enemy::SetFacing(float x) {
    engine::Animator* animator = Animator.Get();
    if (!animator) return;
    animator->SetFloat(DirectionFloat, x);
    // The looks face right; the model turns to face the other way.
    engine::Vector3 scale = animator->Owner().LocalScale();
    // The scale is flipped only when its sign disagrees with x, so repeated calls do not turn the
    // model back and forth. Zero leaves the model as it was.
    if (x != 0 && (x < 0) != (scale.x < 0)) {
        scale.x = -scale.x;
        animator->Owner().SetLocalScale(scale);
    }
}

engine::Vector3 Enemy::RandomSide() {
    return engine::Random::Range(0, 2) == 1 ? engine::Vector3::Left() : engine::Vector3::Right();
}

void Enemy::PlayAudio(const engine::Ref<engine::AudioSource>& source, bool playing) {
    engine::AudioSource* s = source.Get();
    if (!s) return;
    if (playing && !s->IsPlaying()) s->Play();
    if (!playing && s->IsPlaying()) s->Stop();
}

bool Enemy::IsPlayer(const WorldObject* wo) {
    return dynamic_cast<const Digger*>(wo) != nullptr;
}

void Enemy::Report(MissionType type) {
    if (const DiggerHost* host = DiggerHost::Find(); host && host->UpdateProgress) host->UpdateProgress(type);
}

void Enemy::ShowOnAttack(bool shown) {
    for (const auto& ref : EnableOnAttack) {
        if (engine::Renderer* r = ref.Get()) r->SetEnabled(shown);
    }
}

bool Enemy::InTutorial() const {
    if (SaveGame::Instance().TutorialComplete()) return false;
    const World* world = TheWorld();
    const TileMap* section = world ? world->GetSection(Coord.Section) : nullptr;
    return section && section->IsTutorial;
}

WorldObject* Enemy::TileAt(const game::Coord& offset) const {
    const World* world = TheWorld();
    return world ? world->GetTile(world->NormalizeCoord(Coord + offset)) : nullptr;
}

bool Enemy::MoveIntoEmptyCell(game::Coord cell) {
    const World* world = TheWorld();
    if (!world) return false;
    // Normalizing comes before the section lookup because it can change which section the cell
    // belongs to. The enemy's own cell counts as empty.
    cell = world->NormalizeCoord(cell);
    const TileMap* section = world->GetSection(cell.Section);
    if (!section || !world->IsCoordValid(cell) || !section->TileMatrix.Contains(cell.x, cell.y)) return false;
    WorldObject* occupant = world->GetTile(cell);
    if (occupant && occupant != this) return false;
    MoveCoord(cell);
    return true;
}

bool Enemy::ShouldAttack(WorldObject* wo) {
    if (fallingBack || !wo) return false;
    return IsPlayer(wo) || dynamic_cast<Coin*>(wo) || wo->IsEnemy() || dynamic_cast<Chicken*>(wo);
}

void Enemy::Attack(const engine::Vector3& direction, WorldObject* wo) {
    Attack(direction, wo,
           Direction::Same(direction, engine::Vector3::Right()) ? AttackRightPrepareTrigger
                                                                : AttackLeftPrepareTrigger);
}

void Enemy::Attack(const engine::Vector3& direction, WorldObject* wo, const std::string& triggerName) {
    if (attacking || !wo) return;
    attacking = true;
    // The target's cell is recorded now, so the routine can later tell whether the target has left
    // it.
    attackRoutine = StartRoutine(AttackRoutine(direction, wo, wo->Coord, triggerName));
}

void Enemy::CancelAttack() {
    if (!attacking) return;
    if (engine::Animator* animator = Animator.Get()) animator->SetTrigger(CancelAttackTrigger);
    attackRoutine.Stop();
    attackRoutine = {};
    // The lunge is a separate routine that attackRoutine.Stop() does not reach; it ends by itself
    // once it sees this flag cleared, and then switches the mover back on.
    attacking = false;
    ShowOnAttack(false);
}

void Enemy::EndAttack() {
    Stop(ParticlesHitLeft);
    Stop(ParticlesHitRight);
    ShowOnAttack(false);
    attacking = false;
}

engine::Routine Enemy::AttackRoutine(engine::Vector3 direction, engine::Ref<WorldObject> target,
                                     game::Coord targetCoord, std::string triggerName) {
    ShowOnAttack(true);
    const game::Coord start = Coord;
    Play(PrepareAttackAudio);
    if (engine::Animator* animator = Animator.Get()) animator->SetTrigger(triggerName);
    // EnemyAttackWait sets the flag when the animator reaches its wait state. Without an animator
    // nothing would set it, so the strike follows at once.
    while (Animator && !AttackWaitState)
        co_await engine::NextFrame{};

    // A target on the move is struck once it stands still, unless either side leaves its cell first.
    while (true) {
        const WorldObject* t = target.Get();
        const game::Walker* walker = t ? t->Walker.Get() : nullptr;
        // A target that is gone yields a null walker and leaves the loop here, before t is read. A
        // target without a walker is taken as standing still.
        if (!walker || (walker->IsGrounded && walker->Velocity.x == 0) || Coord != start ||
            t->Coord != targetCoord)
            break;
        co_await engine::NextFrame{};
    }

    if (InTutorial()) {
        if (const DiggerHost* host = DiggerHost::Find(); host && host->FadeTime)
            host->FadeTime(0.05f, 0.5f, 0.1f);
    }
    if (engine::Animator* animator = Animator.Get()) animator->SetTrigger(AttackTrigger);
    Play(AttackAudio);
    // The lunge starts only when the target is in the adjacent cell. It is not awaited, so it runs
    // alongside the hit delay below.
    if (WorldObject* ahead = TileAt(game::Coord(direction)); ahead && ahead == target.Get())
        StartRoutine(MoveOnAttackRoutine(direction));

    co_await engine::WaitForSeconds(AttackHitDelay);

    Play(AfterAttackAudio);
    if (triggerName == AttackLeftPrepareTrigger) Play(ParticlesHitLeft);
    if (triggerName == AttackRightPrepareTrigger) Play(ParticlesHitRight);

    const game::Walker* walker = Walker.Get();
    WorldObject* t = target.Get();
    // A target already broken (a coin just taken) is not struck again: it would be paid twice.
    if (t && (!walker || walker->IsGrounded) && Coord == start && t->Coord == targetCoord && !Broken() &&
        !t->Broken()) {
        t->OnHit(direction, this, nullptr);
        // The target's cell can be taken only once the blow has emptied it; if the target
        // survives, the enemy's grid cell stays as it was.
        if (t->Broken() && MoveOnAttack > 0) MoveIntoEmptyCell(targetCoord);
    }

    // The attack stays marked as running until the animator is back in a run or idle state, so no
    // new attack can start over the end of the strike animation.
    while (Animator && !BackInRunOrIdle(*Animator))
        co_await engine::NextFrame{};
    EndAttack();
}

engine::Routine Enemy::MoveOnAttackRoutine(engine::Vector3 direction) {
    if (MoveOnAttack == 0) co_return;
    // The mover is off while this routine writes the position itself, so that the two do not both
    // drive the enemy.
    if (game::Movable* mover = Mover()) mover->SetEnabled(false);
    const engine::Vector3 from = Position();
    const engine::Vector3 to = from + direction * static_cast<float>(MoveOnAttack);
    const float startTime = engine::Time::GameTime();
    while (attacking) {
        const float elapsed = engine::Time::GameTime() - startTime;
        if (elapsed >= MoveOnAttackTime) break;
        SetPosition(from + (to - from) * Eased(elapsed, MoveOnAttackTime));
        co_await engine::NextFrame{};
    }
    if (game::Movable* mover = Mover(); mover && !Broken()) mover->SetEnabled(true);
    // An attack that ended midway leaves the enemy where the slide had brought it: no jump to the
    // end point and no change of cell.
    if (!attacking) co_return;
    SetPosition(to);
    const World* world = TheWorld();
    const TileMap* section = world ? world->GetSection(Coord.Section) : nullptr;
    if (!section || Broken()) co_return;
    // The cell under the end of the lunge, within the enemy's own section's frame (it may lie in a
    // neighbour: a lunge down from the last row).
    const game::Coord local = section->GetCoordFromLocalPosition(section->Owner().InverseTransformPoint(to));
    MoveIntoEmptyCell({Coord.Section, local.x, local.y});
}

engine::Routine Enemy::FallBackRoutine(engine::Vector3 direction) {
    fallingBack = true;
    if (game::Movable* mover = Mover()) mover->SetEnabled(false);
    // The flash is awaited before anything else moves, and the enemy may be killed in that time,
    // hence the Broken checks further down.
    if (game::Breakable* breakable = Breakable.Get()) co_await breakable->Flash();
    CancelAttack();

    const World* world = TheWorld();
    // The start of the slide is taken from the grid before MoveIntoEmptyCell changes Coord; read
    // afterwards, it would equal the end and there would be no slide.
    const engine::Vector3 from = world ? world->GetPositionFromCoord(Coord) : Position();
    game::Coord cell = world ? world->NormalizeCoord(world->GetCoordFromPosition(Position() + direction))
                             : game::Coord::None;
    // Killed during the flash, it is out of the grid for good.
    if (world && !Broken() && MoveIntoEmptyCell(cell)) {
        const engine::Vector3 to = world->GetPositionFromCoord(Coord);
        const float startTime = engine::Time::GameTime();
        while (true) {
            const float elapsed = engine::Time::GameTime() - startTime;
            if (elapsed >= FallBackTime) break;
            SetPosition(from + (to - from) * Eased(elapsed, FallBackTime));
            co_await engine::NextFrame{};
        }
        SetPosition(to);
    } else {
        // Taken, or off the grid: a flash in place.
        co_await engine::WaitForSeconds(FallBackTime);
    }
    if (game::Movable* mover = Mover(); mover && !Broken()) mover->SetEnabled(true);
    fallingBack = false;
}

void Enemy::OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) {
    // Dead already: a second blow in the same moment (a strike and a fall) credits nothing more.
    if (Broken()) return;
    if (InTutorial()) {
        if (const DiggerHost* host = DiggerHost::Find(); host && host->FadeTime) host->FadeTime(1, 1, 0.2f);
    }
    hitCount += 1;
    // With HitResistance 3, the first and second blows only knock the enemy back and the third
    // goes on to the base class. With 1, the first blow already does. A blow during a knock-back
    // still counts but does not start another.
    if (hitCount < HitResistance) {
        if (!fallingBack) fallbackRoutine = StartRoutine(FallBackRoutine(direction));
        return;
    }
    WorldObject::OnHit(direction, hitter, medium);
    if (!Broken()) return;
    // Exactly 20 coins still gives the low effect and 21 the rich one, which falls back to the low
    // effect when it is not set.
    if (Coins > HighCoins && HighCoinsHitEffect) {
        Play(HighCoinsHitEffect);
    } else {
        Play(LowCoinsHitEffect);
    }
    if (const DiggerHost* host = DiggerHost::Find(); host && host->EnemyDied) host->EnemyDied(*this, hitter);
    CreditKill(hitter, medium);
}

void Enemy::CreditKill(WorldObject* hitter, WorldObject* medium) {
    if (!hitter) return;
    const auto* push = dynamic_cast<const PushCube*>(hitter);
    // A pushed block counts as the player's when its coins are redirected to the player's
    // character, so a kill by the block itself is credited like a direct one.
    const bool pushedByPlayer = push && IsPlayer(push->RedirectCoins.Get());
    const DiggerHost* host = DiggerHost::Find();
    if (IsPlayer(hitter) || pushedByPlayer) {
        if (host && host->KilledEnemy) host->KilledEnemy(*this);
        Report(MissionType::KillEnemy);
    }
    // The plain kill above is credited even off screen; the extra missions and the level kill need
    // both sides on screen.
    if (!OnScreen() || !hitter->OnScreen()) return;
    MissionType extra = MissionType::None;
    bool levelKill = false;
    // The first match wins, so one kill reports at most one extra mission. A block passed as
    // medium counts as running over only when the hitter is the player, which is how OnSteppedOn
    // reports a block the player pushed.
    if (dynamic_cast<const Fireball*>(hitter)) {
        extra = MissionType::KillEnemyWithFireball;
    } else if (dynamic_cast<const Spike*>(hitter)) {
        extra = MissionType::KillEnemyWithSpike;
    } else if (hitter->IsEnemy()) {
        extra = MissionType::LetThemDoTheWork;
    } else if ((dynamic_cast<const PushCube*>(medium) && IsPlayer(hitter)) || pushedByPlayer) {
        extra = MissionType::RunOverEnemy;
        levelKill = true;
    }
    if (extra != MissionType::None) Report(extra);
    if (levelKill && host && host->CountLevelKill) host->CountLevelKill();
}

void Enemy::OnSteppedOn(WorldObject* stepper) {
    if (fallingBack || !stepper) return;
    if (stepper->IsPushedBlock()) {
        // A pushed block landing on the enemy crushes it, in the name of whoever pushed it.
        WorldObject* pusher = stepper->Pusher();
        OnHit(engine::Vector3::Down(), pusher ? pusher : stepper, stepper);
        return;
    }
    if (IsHitBySteppedOn) {
        OnHit(engine::Vector3::Down(), stepper, nullptr);
    } else {
        // The enemy strikes first here, and a stepper broken by that blow neither hurts it nor
        // earns the mission. One that survives hurts the enemy as usual.
        stepper->OnHit(engine::Vector3::Up(), this, nullptr);
        if (stepper->Broken()) return;
        OnHit(engine::Vector3::Down(), stepper, nullptr);
    }
    if (IsPlayer(stepper)) Report(MissionType::StepOnEnemy);
}

void Enemy::OnGrounded() {
    WorldObject* below = TileAt(game::Coord::Down);
    // ShouldAttack refuses null, so an empty cell below is covered by the same test.
    if (ShouldAttack(below)) below->OnHit(engine::Vector3::Down(), this, nullptr);
}

void Enemy::IncrementCoins(WorldObject* source, int coins) {
    if (OnScreen()) WorldObject::IncrementCoins(source, coins);
}

void Enemy::Disarm() {
    WorldObject::Disarm();
    // Breaking directly skips OnHit, so HitResistance does not matter and no kill is credited from
    // here.
    if (game::Breakable* breakable = Breakable.Get()) breakable->Break(engine::Vector3::Up(), nullptr);
}

}  // namespace game
