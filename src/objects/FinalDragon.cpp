/*
 * Runs a boss fight in rounds. The physics tick decides when a round may begin, AttackRoutine sets
 * the animator's triggers, and the operations exposed at creation carry out the blows: AttackEvent
 * launches the fireball and BiteAttackEvent strikes the character. OnHit counts the hit points
 * down to Die, and IsDead then holds back further attacks.
 */
#include "objects/FinalDragon.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/scene/Object.h"
#include "game/SaveGame.h"
#include "objects/DragonFireball.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "world/Walker.h"
#include "world/World.h"
#include "world/WorldHost.h"

namespace game {

namespace {

void PlayAudio(const engine::Ref<engine::AudioSource>& source) {
    if (engine::AudioSource* s = source.Get()) s->Play();
}

void Report(MissionType type) {
    if (DiggerHost* host = DiggerHost::Find(); host && host->UpdateProgress) host->UpdateProgress(type);
}

}  // namespace

void FinalDragon::OnCreated() {
    // The names are plain strings, so renaming a method does not change the name its callers must
    // use.
    ExposeOperation("AttackStartEvent", [this] { AttackStartEvent(); });
    ExposeOperation("IntroAudioEvent", [this] { IntroAudioEvent(); });
    ExposeOperation("AttackEvent", [this] { AttackEvent(); });
    ExposeOperation("BiteAttackEvent", [this] { BiteAttackEvent(); });
}

void FinalDragon::OnStarted() {
    if (engine::Animator* animator = Animator.Get()) animator->SetEnabled(true);
}

void FinalDragon::OnPhysicsTick() {
    if (HitPoints <= 0) return;
    const Digger* player = DiggerHost::Player();
    if (!player) return;
    const float now = engine::Time::GameTime();
    const float distance = (player->Position() - Position()).Magnitude();
    const game::Walker* walker = player->Walker.Get();
    // A round needs both pauses to have run out and the character near and on the ground. A hit
    // delays the next round but does not cut short one already running, as AttackRoutine does not
    // look at hitTime.
    if (now - lastAttack > AttackPeriod && now - hitTime > HitRecovery && distance < AttackRange && walker &&
        walker->IsGrounded) {
        if (firstAttack) {
            started = true;
            if (engine::Animator* animator = Animator.Get()) animator->SetTrigger("start");
        }
        lastAttack = now;
        StartRoutine(AttackRoutine());
        firstAttack = false;
    }
    engine::AudioSource* music = MusicAudio.Get();
    if (!music) return;
    // A dead character near the boss would start the music again at every step only for it to stop.
    if (!music->IsPlaying() && !IsDead && !player->IsDead && distance < MusicRange) music->Play();
    if (music->IsPlaying() && player->IsDead) music->Stop();
}

engine::Routine FinalDragon::AttackRoutine() {
    // A round is up to two attacks. The character's column is read again for the second, so a bite
    // can follow a fireball, and the boss's death during the pause cancels it.
    for (int i = 0; i < 2; ++i) {
        if (IsDead) co_return;
        const Digger* player = DiggerHost::Player();
        engine::Animator* animator = Animator.Get();
        if (player && player->Coord.x > FarColumn) {
            PlayAudio(BiteAudio);
            if (animator) animator->SetTrigger("attack_bite");
        } else if (animator) {
            animator->SetTrigger("attack");
        }
        co_await engine::WaitForSeconds(CyclePause);
    }
}

void FinalDragon::AttackStartEvent() {
    PlayAudio(AttackAudio);
}

void FinalDragon::IntroAudioEvent() {
    PlayAudio(LandAudio);
}

void FinalDragon::AttackEvent() {
    const Digger* player = DiggerHost::Player();
    World* world = World::HasInstance() ? World::GetInstance() : nullptr;
    if (IsDead || !player || !world) return;
    // The aim stops at FarColumn: if that is 5, a character in column 7 is aimed at in 5, one in
    // column 3 in 3.
    const game::Coord cell{player->Coord.Section, std::min(player->Coord.x, FarColumn), player->Coord.y};
    const engine::Vector3 target =
        world->GetPositionFromCoord(cell) + engine::Vector3(firstAttack ? 1.0f : 0.0f, -0.5f, 0);
    firstAttack = false;
    // Made in the boss's section, so that it leaves with it.
    engine::Object* copy = Fireball ? engine::Instantiate(Fireball, Owner().Parent()) : nullptr;
    DragonFireball* fireball = copy ? copy->GetComponent<DragonFireball>() : nullptr;
    if (!fireball) return;
    const engine::Object* mouth = FireStart.Get();
    fireball->Fire(mouth ? mouth->Position() : Position(), target);
    if (engine::ParticleSystem* fire = FireParticles.Get()) fire->Play();
}

void FinalDragon::BiteAttackEvent() {
    Digger* player = DiggerHost::Player();
    World* world = World::HasInstance() ? World::GetInstance() : nullptr;
    // The column is tested again here, so a character who has stepped back to FarColumn or below
    // since the bite was triggered is not struck.
    if (IsDead || !player || !world || player->Coord.x <= FarColumn) return;
    WorldObject* jaw = world->GetTile({player->Coord.Section, BiteColumn, player->Coord.y});
    player->OnHit(engine::Vector3::Down(), jaw, nullptr);
}

void FinalDragon::OnHit(const engine::Vector3& direction, WorldObject* hitter) {
    hitTime = engine::Time::GameTime();
    PlayAudio(HitAudio);
    HitPoints -= 1;
    if (HitPoints <= 0) {
        Die();
    } else if (engine::Animator* animator = Animator.Get()) {
        animator->SetTrigger("hit");
    }
}

// Costs no hit points and leaves hitTime alone, so it does not delay the next round.
void FinalDragon::OnHammerHit() {
    if (engine::Animator* animator = Animator.Get()) animator->SetTrigger("bellybounce");
    PlayAudio(BellyHit);
}

void FinalDragon::Die() {
    // OnHit calls this again for hits after death; the early return keeps the reward, the death
    // count and the reports from being given twice.
    if (IsDead) return;
    IsDead = true;
    ++TotalDeaths;
    if (engine::Animator* animator = Animator.Get()) animator->SetBool("dead", true);
    if (engine::AudioSource* music = MusicAudio.Get()) music->Stop();
    if (Digger* player = DiggerHost::Player()) player->IncrementCoins(nullptr, Reward);
    SaveGame& save = SaveGame::Instance();
    save.SetCharacterRescued(save.CurrentCharacter(), true);
    DiggerHost* host = DiggerHost::Find();
    Report(MissionType::EscapeRurav);
    if (host && host->NotifyEscape) host->NotifyEscape(false);
    const WorldHost* world = WorldHost::Find();
    // An unbroken chicken adds a second report and a second notice to the plain ones above rather
    // than replacing them.
    if (const WorldObject* chicken = world ? world->Chicken() : nullptr; chicken && !chicken->Broken()) {
        Report(MissionType::EscapeRuravWithChicken);
        if (host && host->NotifyEscape) host->NotifyEscape(true);
    }
    // Sent last, after the coins, the rescue entry and the reports have been dealt with.
    if (engine::Object* ending = Ending.Get()) ending->SendMessage("DoEnding");
}

}  // namespace game
