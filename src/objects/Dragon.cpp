/*
 * Runs the dragon as one long routine that sleeps, wakes on a noise, then keeps looking for a
 * perch and attacking from it. FindAttack picks the tile and the firing direction, and
 * AttackRoutine lands there and publishes them in attackSpot. The fire is a separate routine
 * started by AttackEvent and tied to the attack only by attackSpot: without a spot it does not
 * run, and clearing the spot ends it before its next cell. The physics tick notes where the
 * character last stood in the attacked row, for the near miss test.
 */
#include "objects/Dragon.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "world/Breakable.h"
#include "world/Direction.h"
#include "world/TileMap.h"
#include "world/Walker.h"
#include "world/World.h"

namespace game {

namespace {

World* TheWorld() {
    return World::HasInstance() ? World::GetInstance() : nullptr;
}

void PlayAudio(const engine::Ref<engine::AudioSource>& source) {
    if (engine::AudioSource* s = source.Get()) s->Play();
}

}  // namespace

void Dragon::OnCreated() {
    WorldObject::OnCreated();
    // The strings are the names these operations are exposed under. The attack routine does not
    // call AttackEvent itself, so the fire depends on that operation being invoked.
    ExposeOperation("AttackEvent", [this] { AttackEvent(); });
    ExposeOperation("LandEvent", [this] { LandEvent(); });
    ExposeOperation("LaunchEvent", [this] { LaunchEvent(); });
    ExposeOperation("ShakeEvent", [this] { ShakeEvent(); });
    ExposeOperation("EmitParticles", [this] { EmitParticles(); });
    ExposeOperation("PlayNostrilParticles", [this] { PlayNostrilParticles(); });
    ExposeOperation("DragonSleepStart", [this] { DragonSleepStart(); });
    ExposeOperation("CanAbortAttack", [this] { CanAbortAttack(); });
    ExposeOperation("VisibleModel", [this] { VisibleModel(); });
    ExposeOperation("NotVisibleModel", [this] { NotVisibleModel(); });
}

void Dragon::OnStarted() {
    Animator = GetComponent<engine::Animator>();
    DiggerHost* host = DiggerHost::Find();
    if (host && host->ListenNoise) noiseListener = host->ListenNoise([this](const Noise&) { awake = true; });
}

void Dragon::OnActivated() {
    StartRoutine(DragonRoutine());
}

void Dragon::OnDestroyed() {
    DiggerHost* host = DiggerHost::Find();
    // The listener holds a pointer to this dragon, so it has to be removed before the object is
    // gone; an id of 0 means none is registered.
    if (noiseListener != 0 && host && host->StopListeningNoise) host->StopListeningNoise(noiseListener);
    noiseListener = 0;
}

bool Dragon::Blocks(const WorldObject* wo) {
    // Side walls are exempt by their template id even when hermetic, so one can be a perch
    // candidate and does not stop the fire.
    return wo && wo->Hermetic && wo->TemplateId != TileMap::SideWallId;
}

engine::Routine Dragon::DragonRoutine() {
    while (!TheWorld() || !TheWorld()->Ready)
        co_await engine::NextFrame{};

    World* world = TheWorld();
    const TileMap* first = world->Sections.empty() ? nullptr : world->Sections.front().Get();
    // With an anchor in the first section the dragon waits there for a noise; without one it wakes
    // at once.
    if (const engine::Object* anchor = first ? first->DragonTransformSpawn.Get() : nullptr) {
        SetPosition(anchor->Position());
    } else {
        awake = true;
    }

    while (!awake)
        co_await engine::NextFrame{};

    PlayNostrilParticles();
    if (engine::AudioSource* sleeps = Sleeps.Get()) sleeps->Stop();
    PlayAudio(Wakes);
    if (engine::Animator* animator = Animator.Get()) animator->SetBool("awake", true);
    co_await engine::WaitForSeconds(WakeTime);

    for (;;) {
        Digger* player = DiggerHost::Player();
        const game::Walker* walker = player ? player->Walker.Get() : nullptr;
        // A character switched off (the ending's outro model stands in for it) is not hunted.
        const bool inPlay = player && player->Owner().ActiveInHierarchy();
        if (inPlay && walker && walker->IsGrounded && !DiggerWasSaved()) {
            // The attack is awaited to its end, so this loop does not overlap two attacks.
            if (std::optional<AttackSpot> spot = FindAttack(player))
                co_await StartRoutine(AttackRoutine(*spot));
        }
        co_await engine::WaitForSeconds(SearchPeriod);
    }
}

std::optional<Dragon::AttackSpot> Dragon::FindAttack(WorldObject* target) {
    // lastAttackDir is the way the fire went, not the side of the perch, so the sides alternate
    // when both are possible: after firing right from a perch on the left, the right side is
    // searched first.
    const bool rightFirst = Direction::Same(lastAttackDir, engine::Vector3::Right());
    const engine::Vector3 first = rightFirst ? engine::Vector3::Right() : engine::Vector3::Left();
    if (std::optional<AttackSpot> spot = FindAttack(target, first)) return spot;
    return FindAttack(target, -first);
}

std::optional<Dragon::AttackSpot> Dragon::FindAttack(WorldObject* target, engine::Vector3 dir) {
    World* world = TheWorld();
    const TileMap* section = world && target ? world->GetSection(target->Coord.Section) : nullptr;
    if (!section) return std::nullopt;

    const game::Coord step(dir);
    WorldObject* candidate = nullptr;
    // Walks from the target to the section's edge and keeps the farthest tile: with the target at
    // x 2 and tiles at x 4 and 5, the candidate is at 5. A blocking tile on the way rules out the
    // whole side.
    for (game::Coord c = target->Coord + step; c.x >= 0 && c.x < section->Columns; c = c + step) {
        WorldObject* wo = section->GetTile(c);
        if (!wo) continue;
        if (Blocks(wo)) return std::nullopt;
        candidate = wo;
    }
    if (!candidate) return std::nullopt;

    // The perch needs a wall under it three rows deep, with open air beyond its lower two rows.
    for (int i = 1; i <= 3; ++i) {
        // For a candidate at x 5 in row 4, searched to the right, column 5 needs tiles in rows 5,
        // 6 and 7, and column 6 must be empty in rows 6 and 7.
        const game::Coord below = candidate->Coord + game::Coord(0, i);
        if (!world->GetTile(world->NormalizeCoord(below))) return std::nullopt;
        if (i >= 2 && world->GetTile(world->NormalizeCoord(below + step))) return std::nullopt;
    }
    return AttackSpot{candidate, -dir};
}

engine::Routine Dragon::AttackRoutine(AttackSpot spot) {
    World* world = TheWorld();
    WorldObject* tile = spot.AttackTile.Get();
    const Digger* player = DiggerHost::Player();
    // None stands for a missing character or tile; otherwise the two must share a row, because the
    // fire runs along it.
    const game::Coord offset = player && tile ? player->Coord - tile->Coord : game::Coord::None;
    if (!world || !tile || !world->IsCoordValid(tile->Coord) || offset == game::Coord::None ||
        offset.y != 0) {
        attackSpot.reset();
        co_return;
    }
    if (IsInvisibleModel()) co_return;

    lastAttackDir = spot.Direction;
    NotVisibleModel();
    SetPosition(tile->Owner().Position());
    // The trigger names the side of the perch, which is opposite to the fire: firing left means
    // landing on the right.
    if (engine::Animator* animator = Animator.Get())
        animator->SetTrigger(Direction::Same(spot.Direction, engine::Vector3::Left()) ? "landingRight"
                                                                                      : "landingLeft");

    float landing = 0;
    while (landing < LandingTime) {
        co_await engine::NextFrame{};
        landing += engine::Time::DeltaTime();
    }

    VisibleModel();
    // Set only after the landing, so an AttackEvent that comes earlier finds no spot and its fire
    // ends at once.
    attackSpot = spot;
    ++TotalAttacks;
    const float landed = engine::Time::GameTime();
    while (attackSpot && engine::Time::GameTime() - landed < HoldTime)
        co_await engine::NextFrame{};
    attackSpot.reset();
}

void Dragon::OnPhysicsTick() {
    const WorldObject* tile = attackSpot ? attackSpot->AttackTile.Get() : nullptr;
    const Digger* player = DiggerHost::Player();
    if (!tile || !player || player->Coord.y != tile->Coord.y) return;
    lastTimeOnAttackSpot = engine::Time::GameTime();
    lastCoordOnAttackSpot = player->Coord;
}

engine::Routine Dragon::FireRoutine() {
    World* world = TheWorld();
    const WorldObject* tile = attackSpot ? attackSpot->AttackTile.Get() : nullptr;
    if (!world || !tile) co_return;
    // Copied because attackSpot may be reset during the waits below.
    const engine::Vector3 direction = attackSpot->Direction;
    const game::Coord step(direction);

    for (game::Coord cell = tile->Coord; attackSpot; cell = world->NormalizeCoord(cell + step)) {
        if (!world->IsCoordValid(cell)) co_return;
        if (engine::ParticleSystem* flame = FireEffect.Get()) {
            flame->Owner().SetPosition(Position() + engine::Vector3(0, -0.3f, -0.5f));
            engine::Vector3 scale = flame->Owner().LocalScale();
            // Firing right gives a z scale of -1 and a turn of -90 degrees; firing left gives 1
            // and 90.
            scale.z = -lastAttackDir.x;
            flame->Owner().SetLocalScale(scale);
            // The flame is a cone along its local up: turned to run along the row.
            flame->Owner().SetLocalEulerAngles({0, 0, -90 * direction.x});
        }

        if (WorldObject* wo = world->GetTile(cell)) {
            auto* player = dynamic_cast<Digger*>(wo);
            // Noted before the hit, so a character already dead is not counted as a kill again.
            const bool wasAlive = player && !player->IsDead;
            wo->OnHit(direction, this, nullptr);
            if (wasAlive && player->IsDead) ++TotalKills;
            if (game::Breakable* breakable = wo->Breakable.Get(); breakable && wo->Broken())
                breakable->LightFire();
            // A blocker that broke under the hit lets the fire go on; one that held ends it.
            if (Blocks(wo) && !wo->Broken()) {
                if (engine::ParticleSystem* burst = FireExplosionEffect.Get()) {
                    burst->Owner().SetPosition(world->GetPositionFromCoord(cell) +
                                               engine::Vector3::Back() * 4 - direction * 0.5f);
                    burst->Play();
                }
                co_return;
            }
        }

        if (engine::ParticleSystem* flame = FireEffect.Get()) flame->Play(true);
        CheckNearMissDragonFire(cell);
        co_await engine::WaitForSeconds(FireDelay);
    }
}

bool Dragon::DiggerWasSaved() const {
    const Digger* player = DiggerHost::Player();
    World* world = TheWorld();
    if (!player || !world || !world->GetSection(player->SavedCoord.Section)) return false;
    // Rows grow downward: with the saved cell in row 10 the character counts as saved in row 10 or
    // 9, and no longer in row 11.
    return (player->Coord - player->SavedCoord).y <= 0;
}

void Dragon::CheckNearMissDragonFire(game::Coord coord) {
    const Digger* player = DiggerHost::Player();
    // A near miss needs the fire to reach the last cell noted in the attacked row soon after the
    // living character has left that row.
    if (!player || coord != lastCoordOnAttackSpot || player->Coord.y == coord.y) return;
    if (engine::Time::GameTime() - lastTimeOnAttackSpot >= NearMissWindow || player->IsDead) return;
    if (DiggerHost* host = DiggerHost::Find(); host && host->UpdateProgress)
        host->UpdateProgress(MissionType::NearMissDragonFire);
}

bool Dragon::IsInvisibleModel() const {
    const engine::Object* model = ghostModel.Get();
    return model && !model->ActiveSelf();
}

void Dragon::AttackEvent() {
    // Tested again because the character may have been saved since the attack began; the attack
    // then goes on without this fire.
    if (DiggerWasSaved()) return;
    StartRoutine(FireRoutine());
    PlayAudio(Fire);
}

void Dragon::LandEvent() {
    PlayAudio(Land);
}

void Dragon::LaunchEvent() {
    PlayAudio(Launch);
    PlayNostrilParticles();
}

void Dragon::ShakeEvent() {
    const engine::Renderer* renderer = Renderer.Get();
    if (renderer && !renderer->IsVisible()) return;
    const bool firesRight = attackSpot && Direction::Same(attackSpot->Direction, engine::Vector3::Right());
    if (DiggerHost* host = DiggerHost::Find(); host && host->ShakeCamera)
        host->ShakeCamera(firesRight ? -0.5f : 0.5f);
}

void Dragon::EmitParticles() {
    if (engine::ParticleSystem* flame = FireEffect.Get()) flame->Play(true);
}

void Dragon::PlayNostrilParticles() {
    for (const auto& ref : SleepParticles) {
        if (engine::ParticleSystem* p = ref.Get()) p->Play();
    }
}

void Dragon::DragonSleepStart() {
    PlayNostrilParticles();
    if (awake) return;
    engine::AudioSource* sleeps = Sleeps.Get();
    // A sound no more than 3 seconds in is left to play on, so repeated calls do not cut it short.
    if (sleeps && (!sleeps->IsPlaying() || sleeps->Time() > 3)) {
        sleeps->Stop();
        sleeps->Play();
    }
}

void Dragon::VisibleModel() {
    if (engine::Object* model = ghostModel.Get()) model->SetActive(true);
}

void Dragon::NotVisibleModel() {
    if (engine::Object* model = ghostModel.Get()) model->SetActive(false);
}

}  // namespace game
