/*
 * Each physics step turns the wanted Direction into sideways velocity while the next cell is free,
 * and otherwise lets the trajectory bring the object back to the centre of its own cell. Move only
 * sets Direction, and a blocked step clears it, so the caller has to keep asking. A blocker met on
 * the way waits in moveTo until the trajectory's Apply returns true, and is then handed to the
 * object's OnMoveTo.
 */
#include "objects/Flyer.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"
#include "world/Direction.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace game {

void Flyer::Move(const engine::Vector3& direction) {
    if (Wo) Direction = direction;
}

void Flyer::Stop() {
    if (!Wo) return;
    moveTo.Reset();
    Direction = engine::Vector3::Zero();
}

void Flyer::OnPhysicsTick() {
    if (!initialized) return;
    WorldObject* wo = Wo.Get();
    World* world = World::HasInstance() ? World::GetInstance() : nullptr;
    // A broken object is out of the grid for good: its mover must not carry it back in.
    if (!wo || !world || wo->Broken() || !world->GetSection(wo->Coord.Section)) return;
    const float step = engine::Time::DeltaTime();
    Velocity.y = 0;

    const engine::Vector3 centre = world->GetPositionFromCoord(wo->Coord);
    const bool hasDirection = !Direction::IsZero(Direction);
    const Coord next = world->NormalizeCoord(wo->Coord + Coord(Direction));
    const bool nextValid = hasDirection && world->IsCoordValid(next);
    WorldObject* blocker = nextValid ? world->GetTile(next) : nullptr;
    const float nextX = nextValid ? world->GetPositionFromCoord(next).x : centre.x;

    if (!hasDirection || !nextValid || blocker) {
        if (hasDirection) {
            // At an invalid cell the blocker is null, so nothing is reported there.
            moveTo = blocker;
            moveToDirection = Direction;
        }
        Direction = engine::Vector3::Zero();
        const float x = Position().x;
        if (!trajectory.Active() && std::fabs(x - centre.x) > 0.01f) {
            // Moving away from the centre: stop first, then ease back.
            if (Velocity.x * (x - centre.x) > 0) Velocity.x = 0;
            trajectory.Setup(*this, centre);
        }
        if (trajectory.Apply(*this)) {
            if (WorldObject* reported = moveTo.Get()) {
                moveTo.Reset();
                wo->OnMoveTo(moveToDirection, reported);
            }
            engine::Vector3 p = Position();
            p.x = centre.x;
            SetPosition(p);
            Velocity.x = 0;
            trajectory.Cancel(*this);
        }
    } else {
        trajectory.Cancel(*this);
        Velocity += Direction * (Acceleration * step);
    }

    Velocity.x = std::clamp(Velocity.x, -MoveSpeed, MoveSpeed);
    SetPosition(Position() + Velocity * step);

    const float x = Position().x;
    // With centres at 4 and 5, x = 4.6 lies 0.4 from the next and 0.6 from its own, so the cell is
    // taken. The tile is looked up again because OnMoveTo may have set a new Direction above.
    if (!Direction::IsZero(Direction) && nextValid && std::fabs(x - nextX) < std::fabs(x - centre.x) &&
        !world->GetTile(next))
        wo->MoveCoord(next);
}

}  // namespace game
