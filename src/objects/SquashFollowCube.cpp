/*
 * Runs a small state machine from the physics tick: asleep, shaking, choosing a step, gliding.
 * ShouldBeMoving does the grid work at once, claiming the next cell before the block is seen to
 * move, and leaves targetPosition for the following ticks to glide to. No new step is chosen while
 * moving is set. stuckDirections carries refused directions from tick to tick until a step
 * succeeds.
 */
#include "objects/SquashFollowCube.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/scene/Object.h"
#include "objects/Creatures.h"
#include "world/Direction.h"
#include "world/WorldHost.h"

namespace game {

namespace {

WorldObject* Character() {
    const WorldHost* host = WorldHost::Find();
    return host ? host->Player() : nullptr;
}

// The tile of a normalized cell; a cell off the grid counts as taken, never as free.
bool Taken(const World& world, const game::Coord& cell, WorldObject*& occupant) {
    occupant = world.IsCoordValid(cell) ? world.GetTile(cell) : nullptr;
    return !world.IsCoordValid(cell) || occupant;
}

}  // namespace

float SquashFollowCube::Cosine(const engine::Vector3& a, const engine::Vector3& b) {
    const float lengths = a.Magnitude() * b.Magnitude();
    // A vector of no length gives 0 instead of a division by zero.
    return lengths > 0 ? engine::Vector3::Dot(a, b) / lengths : 0;
}

void SquashFollowCube::OnRecycled() {
    velocity = acceleration = engine::Vector3::Zero();
    stuckDirections.clear();
    awake = shaking = moving = smashing = pushing = false;
}

bool SquashFollowCube::ShouldBeAwake() const {
    const World* world = creatures::TheWorld();
    if (!world) return false;
    // Looks at 23 of the 25 cells around the block. Leaving out the cell on top keeps a block that
    // was put to sleep by the character above it from waking while the character stays there.
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            // Not its own cell, nor the one on top of it.
            if (dx == 0 && (dy == 0 || dy == -1)) continue;
            const game::Coord cell = world->NormalizeCoord(Coord + game::Coord(dx, dy));
            if (creatures::IsPlayer(world->GetTile(cell))) return true;
        }
    }
    return false;
}

engine::Routine SquashFollowCube::ShakeRoutine() {
    co_await engine::WaitForSeconds(MoveDelay);
    shaking = false;
}

bool SquashFollowCube::ShouldBeMoving(engine::Vector3& d) {
    World* world = creatures::TheWorld();
    const WorldObject* character = Character();
    if (!world || !character) return false;
    const engine::Vector3 target = character->Owner().Position() - Owner().Position();
    // The character right where the block is gives no direction to go.
    if (Direction::IsZero(target)) return false;

    const engine::Vector3 candidates[] = {engine::Vector3::Up(), engine::Vector3::Right(),
                                          engine::Vector3::Down(), engine::Vector3::Left()};
    bool found = false;
    float best = 0;
    for (const engine::Vector3& c : candidates) {
        const bool stuck = std::any_of(stuckDirections.begin(), stuckDirections.end(),
                                       [&c](const engine::Vector3& s) { return Direction::Same(s, c); });
        if (stuck) continue;
        // With the character one cell right and one down, Right and Down both give about 0.71 and
        // Down wins as the later one. If Down is stuck, Right is taken; with both stuck, even a
        // direction leading away can win.
        const float cosine = Cosine(c, target);
        // Among equal cosines the later candidate wins.
        if (!found || cosine >= best) {
            best = cosine;
            d = c;
            found = true;
        }
    }
    if (!found) return false;

    const game::Coord step(d);
    const game::Coord next = world->NormalizeCoord(Coord + step);
    WorldObject* occupant = nullptr;
    if (!Taken(*world, next, occupant)) {
        MoveCoord(next);
        stuckDirections.clear();
        targetPosition = world->GetPositionFromCoord(next);
        return true;
    }
    if (!creatures::IsCreature(occupant)) {
        // No glide starts, so the next tick chooses again, now without this direction.
        stuckDirections.push_back(d);
        return false;
    }
    // Up is not recorded as stuck, so it stays open to the next choice.
    if (Direction::Same(d, engine::Vector3::Up())) {
        if (creatures::IsPlayer(occupant)) awake = false;
        return false;
    }

    // Read before MoveCoord, because Coord may already be the next cell when the lunge is worked
    // out below.
    const engine::Vector3 from = world->GetPositionFromCoord(Coord);
    const game::Coord beyondCell = world->NormalizeCoord(next + step);
    WorldObject* beyond = nullptr;
    if (Taken(*world, beyondCell, beyond)) {
        if (smashing) {
            occupant->OnHit(d, this, nullptr);
            if (creatures::IsPlayer(occupant)) awake = false;
            if (occupant->Broken()) {
                // The blow may already have taken the creature off the grid; its cell is cleared
                // only if it still holds it, before the block moves in.
                if (world->GetTile(occupant->Coord) == occupant) occupant->RemoveCoord();
                MoveCoord(next);
                stuckDirections.clear();
            }
        } else {
            // The first blocked meeting only sets the flag and lunges; the strike comes at a later
            // choice. The flag then stays set until the block is recycled, as pushing does.
            smashing = true;
        }
    } else if (pushing) {
        // The creature goes first, so that its cell is free when the block claims it.
        occupant->MoveCoord(beyondCell);
        if (auto* digger = dynamic_cast<Digger*>(occupant)) digger->SetLookDirection(d);
        MoveCoord(next);
        stuckDirections.clear();
    } else {
        pushing = true;
    }
    // The next cell once claimed; otherwise a lunge of a tenth of a cell at the creature.
    const engine::Vector3 ahead = world->GetPositionFromCoord(next);
    // Going from x = 4 to x = 5, a lunge ends at 4.1.
    targetPosition = Coord == next ? ahead : from + (ahead - from) / 10;
    return true;
}

void SquashFollowCube::OnPhysicsTick() {
    if (Broken()) return;
    if (!awake) {
        if (ShouldBeAwake()) {
            // Both flags go up together: awake stops a second wake-up, and shaking holds back the
            // first step until ShakeRoutine clears it.
            awake = true;
            shaking = true;
            StartRoutine(ShakeRoutine());
        }
    } else if (!shaking && !moving) {
        engine::Vector3 d;
        if (ShouldBeMoving(d)) {
            moving = true;
            // A step in the same direction keeps its speed across cells. A turn starts again at
            // speed 1, and with the default values reaches the limit of 5 after (5 - 1) / 25 =
            // 0.16 seconds.
            const bool sameWay = !Direction::IsZero(velocity) && Direction::Same(d, velocity.Normalized());
            if (!sameWay) {
                velocity = d;
                acceleration = d * AccelerationMagnitude;
            }
        }
    }
    if (!moving) return;
    const float step = engine::Time::FixedDeltaTime();
    velocity += acceleration * step;
    if (velocity.Magnitude() > MaxSpeed) velocity = velocity.Normalized() * MaxSpeed;
    const engine::Vector3 position = Owner().Position();
    const engine::Vector3 toTarget = targetPosition - position;
    const float dist = toTarget.Magnitude();
    // Once the block has reached or passed the target, the dot product is no longer positive and
    // the glide ends where the block is.
    if (dist > 0 && engine::Vector3::Dot(toTarget, velocity) > 0) {
        if (dist < 0.01f) {
            Owner().SetPosition(targetPosition);
            moving = false;
        } else {
            Owner().SetPosition(position + velocity * step);
        }
    } else {
        moving = false;
    }
}

}  // namespace game
