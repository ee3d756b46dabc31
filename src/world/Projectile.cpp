/*
 * Moves a grid object in a straight line, one physics tick at a time, and keeps its cell
 * coordinate in step with its position. Move sets the velocity and acceleration, each tick
 * integrates them, and Stop zeroes both. The object owns its current cell until a step would carry
 * it past the centre; only then is the next cell claimed or the object set back on the centre.
 */
#include "world/Projectile.h"

#include "engine/loop/Time.h"
#include "world/Coord.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace game {

void Projectile::Move(const engine::Vector3& accel, const engine::Vector3& initial) {
    acceleration = accel;
    initialVelocity = initial;
    velocity = initial;
}

void Projectile::Stop() {
    velocity = engine::Vector3::Zero();
    acceleration = engine::Vector3::Zero();
}

void Projectile::OnStarted() {
    Wo = GetComponent<WorldObject>();
}

void Projectile::OnPhysicsTick() {
    WorldObject* wo = Wo.Get();
    World* world = World::HasInstance() ? World::GetInstance() : nullptr;
    if (!wo || !world || !world->IsCoordValid(wo->Coord)) return;
    const float step = engine::Time::DeltaTime();

    velocity += acceleration * step;
    // Rescaling caps the speed without changing the direction.
    if (velocity.Magnitude() > MaxVelocityMagnitude) velocity = velocity.Normalized() * MaxVelocityMagnitude;

    const engine::Vector3 centre = world->GetPositionFromCoord(wo->Coord);
    const engine::Vector3 dir = velocity.Normalized();
    const Coord next = world->NormalizeCoord(wo->Coord + Coord(dir));
    WorldObject* tile = world->GetTile(next);
    if (!world->IsCoordValid(next)) {
        Stop();
        return;
    }

    const engine::Vector3 newPos = Position() + velocity * step;
    // The product turns positive once the step ends beyond the centre. With the centre at 0 and
    // velocity 5, a step ending at -0.1 or 0 keeps the cell, and one ending at 0.1 goes on to the
    // claim below. At rest it is 0, so nothing is claimed.
    if (engine::Vector3::Dot(newPos - centre, velocity) <= 0) {
        SetPosition(newPos);
        return;
    }
    if (tile && !wo->OnMoveTo(dir, tile)) {
        SetPosition(centre);
        Stop();
        return;
    }
    // The occupant found before OnMoveTo is asked again: one it just broke still stops the object
    // at this centre, and it goes on through the freed cell at its next launch.
    if (wo->CanMoveTo(next, tile)) {
        SetPosition(newPos);
        wo->MoveCoord(next);
    } else {
        SetPosition(centre);
        Stop();
    }
}

}  // namespace game
