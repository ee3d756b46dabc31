/*
 * Each physics step places the block at its start position plus the curve's offset for the current
 * time, then brings its grid cell into line with where it now is. Positions are kept in the frame
 * of homeParent and turned into world space by WorldPoint. When the cell under the block changes,
 * the block and a rider with a Walker move together or not at all: a taken or invalid cell puts
 * the block back at lastUnstuckPosition.
 */
#include "objects/MovingCube.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/Object.h"
#include "objects/Creatures.h"
#include "world/TileMap.h"

namespace game {

void MovingCube::OnStarted() {
    homeParent = Owner().Parent();
    startPosition = lastUnstuckPosition = Owner().LocalPosition();
    if (!Translation.ValidPeriod()) {
        engine::Log::Error("MovingCube period " + std::to_string(Translation.Period) + " must be above " +
                               std::to_string(PeriodicTranslation::CornerSeconds) + " s; it stays put",
                           &Owner());
    }
}

engine::Vector3 MovingCube::WorldPoint(const engine::Vector3& home) const {
    const engine::Object* parent = homeParent.Get();
    return parent ? parent->TransformPoint(home) : home;
}

void MovingCube::PlaceAt(const engine::Vector3& home) {
    Owner().SetPosition(WorldPoint(home));
}

void MovingCube::OnPhysicsTick() {
    const engine::Vector3 before = Owner().Position();
    // Worked out from the time and not added up step by step, so a block that was held back
    // rejoins the curve without drift.
    const engine::Vector3 target = startPosition + Translation.AtTime(engine::Time::FixedTime());
    PlaceAt(target);
    Delta = Owner().Position() - before;

    World* world = creatures::TheWorld();
    TileMap* section = world ? world->GetSection(Coord.Section) : nullptr;
    if (section) {
        // The cell under the block, in the section that holds it: the motion may cross a section edge.
        const game::Coord cell = world->NormalizeCoord(
            section->GetCoordFromLocalPosition(section->Owner().InverseTransformPoint(Owner().Position())));
        if (cell != Coord) {
            WorldObject* rider = world->GetTile(world->NormalizeCoord(Coord + game::Coord::Up));
            if (rider && !rider->Walker) rider = nullptr;
            const game::Coord riderCell = world->NormalizeCoord(cell + game::Coord::Up);
            WorldObject* occupant = world->GetTile(cell);
            WorldObject* occupantAbove = world->GetTile(riderCell);
            const bool offGrid = !world->IsCoordValid(cell) || (rider && !world->IsCoordValid(riderCell));
            // Sinking, the rider's new cell is the one the block leaves, so finding this block
            // there is no obstacle; rising, the block's new cell is the rider's own, which is none
            // either.
            const bool blocked = offGrid || (occupant && occupant != rider) ||
                                 (rider && occupantAbove && occupantAbove != this);
            if (blocked) {
                PlaceAt(lastUnstuckPosition);
                return;
            }
            // Without a rider both are null here, and the other branch moves the block alone.
            if (occupant != rider) {
                // Sinking away from the rider: the block first, then the rider after it.
                MoveCoord(cell);
                if (rider) rider->MoveCoord(riderCell);
            } else {
                // Rising into the rider's cell: the rider makes room first.
                if (rider) rider->MoveCoord(riderCell);
                MoveCoord(cell);
            }
        }
    }
    lastUnstuckPosition = target;
}

}  // namespace game
