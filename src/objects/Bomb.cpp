/*
 * Spreads fire from cell to cell through routines that start further routines. Activate starts the
 * explosion, which resets the blast's shared state and starts one FireRoutine per direction, and a
 * cell that burns starts four more unless it is hermetic. The exploded list, shared by all
 * branches, keeps them from entering a cell twice.
 */
#include "objects/Bomb.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "game/GameFades.h"
#include "objects/FinalDragonHitBox.h"
#include "objects/StoreCube.h"
#include "player/DiggerHost.h"
#include "world/Breakable.h"
#include "world/World.h"
#include "world/WorldHost.h"

namespace game {

namespace {

// The four directions of the spread, in the order each cell passes the fire on.
const engine::Vector3 Directions[4] = {engine::Vector3::Up(), engine::Vector3::Down(),
                                       engine::Vector3::Left(), engine::Vector3::Right()};

void SwitchOffCollider(engine::Object& o) {
    if (auto* box = o.GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

}  // namespace

void Bomb::Activate(WorldObject* activatedBy) {
    activator = activatedBy;
    SwitchOffCollider(Owner());
    StartRoutine(ExplodeRoutine());
}

engine::Routine Bomb::ExplodeRoutine() {
    if (auto* look = Owner().GetComponentInChildren<engine::Renderer>(true)) look->SetEnabled(false);
    SwitchOffCollider(Owner());
    // The fade runs in real time; the fire starts once it is done.
    StartFade(0.2f, 1, 0.2f);
    // This wait counts real time, so the slowed clock does not stretch it; the wait after the
    // spread counts game time, and at a scale of 0.2 its 0.05 seconds last about 0.25 real
    // seconds.
    co_await engine::WaitForRealSeconds(0.2f);

    exploded.clear();
    hitDragon = false;
    if (WorldHost* host = WorldHost::Find(); host && host->Player) {
        // Listing the character's cell first keeps the fire from entering it.
        if (WorldObject* player = host->Player()) exploded.push_back(player->Coord);
    }
    for (const engine::Vector3& d : Directions)
        StartRoutine(FireRoutine(Coord, d, 0));

    co_await engine::WaitForSeconds(0.05f);
    StartFade(1, 1, 0.4f);
}

void Bomb::StartFade(float timeScale, float pitch, float length) {
    const DiggerHost* host = DiggerHost::Find();
    if (host && host->FadeTime) {
        host->FadeTime(timeScale, pitch, length);
    } else {
        StartRoutine(GameFades{}.FadeTime(timeScale, pitch, length));
    }
}

bool Bomb::Reached(const game::Coord& c) const {
    return std::find(exploded.begin(), exploded.end(), c) != exploded.end();
}

engine::Routine Bomb::FireRoutine(game::Coord coord, engine::Vector3 direction, int range) {
    if (!World::HasInstance()) co_return;
    World& world = World::Instance();
    const game::Coord cell = world.NormalizeCoord(coord + game::Coord(direction));
    // The first ring has range 0, so with MaxRange at 5 the ranges 0 to 5 burn and a seventh step
    // is refused.
    if (Reached(cell) || range > MaxRange) co_return;
    if (!world.IsCoordValid(cell)) co_return;

    // Listed before the hit and the wait, so a branch arriving later from another side turns back.
    exploded.push_back(cell);
    engine::Ref<WorldObject> tile = world.GetTile(cell);
    if (engine::ParticleSystem* fire = FireEffect.Get())
        fire->Owner().SetPosition(world.GetPositionFromCoord(cell));

    const WorldHost* host = WorldHost::Find();
    // Read before the hit, so a hermetic object that is gone afterwards still stops this branch.
    bool hermetic = tile && tile->Hermetic;
    if (!tile || (host && host->IsPlayerCharacter(tile.Get()))) {
        EmitParticles();
    } else if (dynamic_cast<StoreCube*>(tile.Get()) || hitDragon) {
        EmitParticles();
    } else {
        // This hit still lands although the flag is already set; tiles reached later in the blast
        // get flames only.
        if (dynamic_cast<FinalDragonHitBox*>(tile.Get())) hitDragon = true;
        const bool enemy = tile->IsEnemy();
        tile->OnHit(direction, activator.Get(), nullptr);
        if (tile && tile->Broken()) {
            tile->Breakable->LightFire();
            EmitParticles();
            if (enemy) {
                if (DiggerHost* digger = DiggerHost::Find(); digger && digger->UpdateProgress)
                    digger->UpdateProgress(MissionType::KillEnemiesWithBombs);
            }
        }
        if (tile) hermetic = tile->Hermetic;
    }

    if (hermetic) co_return;
    co_await engine::WaitForSeconds(FireDelay);
    for (const engine::Vector3& d : Directions)
        StartRoutine(FireRoutine(cell, d, range + 1));
}

void Bomb::EmitParticles() {
    engine::ParticleSystem* fire = FireEffect.Get();
    if (!fire) return;
    std::vector<engine::ParticleSystem*> systems =
        fire->Owner().GetComponentsInChildren<engine::ParticleSystem>(true);
    for (engine::ParticleSystem* system : systems) {
        // At most three bursts are copied and only the first one's count is used; a system without
        // bursts emits nothing.
        const size_t n = std::min(bursts.size(), system->Bursts.size());
        std::copy_n(system->Bursts.begin(), n, bursts.begin());
        if (n > 0) system->Emit(bursts[0].Count);
    }
}

}  // namespace game
