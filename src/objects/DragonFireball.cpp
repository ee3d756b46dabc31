/*
 * Flies a fireball along a timed path and resolves what it meets on the way. Fire sets both ends
 * and the start time, the physics tick derives the position from the time elapsed, and OnHit
 * either ends the flight or restarts it through Fire on a new path.
 */
#include "objects/DragonFireball.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/scene/Object.h"
#include "game/Tween.h"
#include "world/Breakable.h"
#include "world/Direction.h"
#include "world/TileMap.h"
#include "world/World.h"

namespace game {

void DragonFireball::Fire(engine::Vector3 position, engine::Vector3 targetPoint) {
    if (Broken()) return;
    start = position;
    target = targetPoint;
    startTime = engine::Time::GameTime();
    moving = true;
    SetPosition(position);
    if (engine::ParticleSystem* flame = Particles.Get()) flame->Play();
    if (engine::AudioSource* launch = LaunchAudio.Get()) launch->Play();
}

void DragonFireball::Stop() {
    if (engine::ParticleSystem* flame = Particles.Get()) flame->Stop();
    moving = false;
    if (game::Breakable* breakable = Breakable.Get()) breakable->Break(engine::Vector3::Zero(), nullptr);
}

void DragonFireball::OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) {
    if (Direction::Same(direction, engine::Vector3::Up())) {
        Stop();
        return;
    }
    // Batted from the side, the flight restarts two units past the hitter and aims ten units from
    // it: a hitter at x = 3 striking right gives a start at x = 5 and a target at x = 13, two
    // units higher.
    const engine::Vector3 from = hitter ? hitter->Position() : Position();
    Fire(from + direction * 2, {from.x + 10 * direction.x, from.y + 2, from.z});
}

void DragonFireball::OnPhysicsTick() {
    World* world = World::HasInstance() ? World::GetInstance() : nullptr;
    if (!moving || !world) return;
    const float u = (engine::Time::GameTime() - startTime) / TravelTime;
    const float e = Tween::QuintEaseIn(u, 0, 1, 1);
    SetPosition({start.x + std::clamp(u, 0.0f, 1.0f) * (target.x - start.x),
                 start.y + std::clamp(e, 0.0f, 1.0f) * (target.y - start.y), 0});

    const game::Coord cell = world->GetCoordFromPosition(Position());
    if (cell == game::Coord::None) return;
    if (WorldObject* wo = world->GetTile(cell); wo && wo != this) {
        wo->OnHit(engine::Vector3::Down(), this, nullptr);
        if (engine::AudioSource* hit = HitAudio.Get()) hit->Play();
        if (!wo->Broken()) {
            Stop();
            return;
        }
    }
    const TileMap* section = world->GetSection(cell.Section);
    // The cell is read again because the hit above may have emptied it; only an empty cell within
    // the section's columns is taken.
    if (!world->GetTile(cell) && section && cell.x >= 0 && cell.x < section->Columns) MoveCoord(cell);
}

}  // namespace game
