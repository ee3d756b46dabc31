/*
 * Drives a striking head out of its source block and back, with a column of body pieces trailing
 * behind it. Fire and Retreat set the direction and start the projectile; CanMoveTo and OnMoveTo
 * decide whether the next cell may be entered, and MoveCoord shifts the head and the active pieces
 * on the grid. UpdateCubes switches pieces on and off by the head's distance from the source.
 * startCoord marks the source's cell, and MoveCoord keeps head and pieces from being entered in
 * the grid there.
 */
#include "objects/Thwomp.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Object.h"
#include "objects/Creatures.h"
#include "objects/Fireball.h"
#include "objects/ThwompCube.h"
#include "world/Coin.h"
#include "world/Direction.h"
#include "world/Projectile.h"
#include "world/TileMap.h"
#include "world/WorldRandom.h"

namespace game {

bool Thwomp::Moving() const {
    const game::Projectile* projectile = Projectile.Get();
    return projectile && projectile->Moving();
}

WorldObject* Thwomp::PieceObject(size_t i) const {
    engine::Object* piece = i < pieces.size() ? pieces[i].Get() : nullptr;
    return piece ? piece->GetComponent<WorldObject>() : nullptr;
}

bool Thwomp::IsOwnPiece(const WorldObject* wo) const {
    // Piece 0 lost its WorldObject in Initialize and has no cell of its own, so the grid loops
    // start at 1.
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (wo && PieceObject(i) == wo) return true;
    }
    return false;
}

void Thwomp::LeaveGrid(WorldObject* wo) {
    World* world = creatures::TheWorld();
    // The cell may belong to another object by now, and clearing it then would wipe that object
    // from the grid.
    if (wo && world && world->GetTile(wo->Coord) == wo) wo->RemoveCoord();
}

void Thwomp::Initialize() {
    WorldObject::Initialize();
    startCoord = Coord;
    // Each placement builds the column anew, so the pieces of the last one have to go first.
    for (const auto& piece : pieces) {
        if (engine::Object* o = piece.Get()) engine::DestroyImmediate(o);
    }
    pieces.clear();
    // The last variant is never drawn; a list of one gives that one.
    const int choices = std::max(1, static_cast<int>(PossiblePieces.size()) - 1);
    for (int i = 0; i < MaxLength; ++i) {
        engine::Object* piece = nullptr;
        if (!PossiblePieces.empty()) {
            const engine::PrefabRef& variant = PossiblePieces[WorldRandom::Range(0, choices)];
            piece = variant ? engine::Instantiate(variant, &Owner()) : nullptr;
        }
        // An empty object fills the gap of a missing variant, so that the index still tells how
        // many cells a piece is behind the head.
        if (!piece) piece = engine::Object::Create("Piece", &Owner());
        // UpdateCubes positions a piece only when it switches it on, so each has to start switched
        // off.
        piece->SetActive(false);
        if (Separator) {
            if (engine::Object* joint = engine::Instantiate(Separator, piece)) {
                joint->SetLocalPosition({0, -0.5f, 0});
                joint->SetActive(true);
            }
        }
        if (i == 0) {
            // Decoration that stays with the head.
            if (auto* wo = piece->GetComponent<WorldObject>()) engine::DestroyImmediate(wo);
            if (auto* box = piece->GetComponent<engine::BoxCollider>()) engine::DestroyImmediate(box);
        }
        pieces.emplace_back(piece);
    }
    UpdateCubes();
}

int Thwomp::getNumberOfCubes() const {
    const ThwompCube* source = Source.Get();
    if (!source) return 1;
    const float distance = (source->Owner().Position() - Owner().Position()).Magnitude();
    // A hair's tolerance: a head resting at a cell centre counts that cell, not one more.
    return std::max(1, static_cast<int>(std::ceil(distance - 1e-3f)));
}

void Thwomp::UpdateCubes() {
    const ThwompCube* source = Source.Get();
    if (!source) return;
    const int n = getNumberOfCubes();
    for (size_t i = 0; i < pieces.size(); ++i) {
        engine::Object* piece = pieces[i].Get();
        if (!piece) continue;
        const bool on = static_cast<int>(i) < n;
        // Placed only at this moment; afterwards the piece travels as a child of the head. The
        // loop runs from the head backwards, so the piece ahead already has its position.
        if (on && !piece->ActiveSelf()) {
            if (i == 0) {
                piece->SetPosition(source->Owner().Position());
            } else if (engine::Object* ahead = pieces[i - 1].Get()) {
                piece->SetPosition(ahead->Position() - direction.Normalized());
            }
            // The piece starts from the source's cell, and the step in MoveCoord takes it out from
            // there.
            if (WorldObject* wo = PieceObject(i); wo && i > 0) wo->Coord = source->Coord;
        }
        piece->SetActive(on);
    }
}

void Thwomp::Fire(const engine::Vector3& d, float acceleration) {
    direction = d;
    Owner().SetActive(true);
    retreating = false;
    // Taken from the source again at each shot, before UpdateCubes runs.
    if (const ThwompCube* source = Source.Get()) Coord = startCoord = source->Coord;
    if (game::Projectile* projectile = Projectile.Get())
        projectile->Move(d * acceleration, engine::Vector3::Zero());
    UpdateCubes();
}

void Thwomp::Retreat(const engine::Vector3& d, float acceleration) {
    direction = d;
    if (game::Projectile* projectile = Projectile.Get())
        projectile->Move(d * acceleration, engine::Vector3::Zero());
    retreating = true;
    UpdateCubes();
}

bool Thwomp::CanMoveTo(game::Coord newCoord, WorldObject* occupant) {
    // The way back is bounded by the start cell alone, not by the length.
    if (retreating) return Coord != startCoord;
    // Full reach, measured at the cell the head would enter: the projectile asks before the head has
    // passed its current cell's centre.
    const World* world = creatures::TheWorld();
    const ThwompCube* source = Source.Get();
    if (!world || !source) return getNumberOfCubes() < MaxLength;
    const float distance = (world->GetPositionFromCoord(newCoord) - source->Owner().Position()).Magnitude();
    // With a MaxLength of 5, a cell at distance 4 may be entered and one at distance 5 may not.
    return static_cast<int>(std::ceil(distance - 1e-3f)) < MaxLength;
}

bool Thwomp::OnMoveTo(const engine::Vector3& dir, WorldObject* wo) {
    if (!wo || !CanMoveTo(wo->Coord, wo)) return false;
    // Its own column and the source let the head pass without a blow.
    if (IsOwnPiece(wo) || wo == this || wo == Source.Get()) return true;
    World* world = creatures::TheWorld();
    const ThwompCube* source = Source.Get();
    // In the cell right in front of the source anything is struck; farther out only the kinds
    // listed below are, and the rest stop the head.
    const bool beside =
        world && source && wo->Coord == world->NormalizeCoord(source->Coord + game::Coord(dir));
    const bool struck = creatures::IsCreature(wo) || dynamic_cast<const Coin*>(wo) ||
                        dynamic_cast<const Fireball*>(wo) || creatures::IsChicken(wo);
    if (!beside && !struck) return false;
    wo->OnHit(dir, this, nullptr);
    return wo->Broken();
}

void Thwomp::MoveCoord(game::Coord newCoord) {
    World* world = creatures::TheWorld();
    // Comes first, so that a piece switched on now takes part in this step.
    UpdateCubes();
    const game::Coord step(direction);
    if (retreating && world) {
        // The piece nearest the source moves first and the head last, each into the cell just
        // vacated. With the source at 0, the head at 3 and pieces at 2 and 1, the piece at 1
        // leaves the grid, then 2 goes to 1 and the head to 2.
        for (size_t i = pieces.size(); i-- > 1;) {
            WorldObject* wo = PieceObject(i);
            if (!wo || !wo->Owner().ActiveSelf()) continue;
            const game::Coord cell = world->NormalizeCoord(wo->Coord + step);
            if (cell == startCoord) {
                LeaveGrid(wo);
            } else {
                world->Move(wo, cell);
            }
            // Set after LeaveGrid, which looks the piece up under its old cell.
            wo->Coord = cell;
        }
    }
    if (newCoord == startCoord) {
        LeaveGrid(this);
    } else if (world) {
        world->Move(this, newCoord);
    }
    Coord = newCoord;
    if (!retreating && world) {
        // On the way out the head has already moved, and the pieces follow from front to back.
        for (size_t i = 1; i < pieces.size(); ++i) {
            WorldObject* wo = PieceObject(i);
            if (!wo || !wo->Owner().ActiveSelf()) continue;
            const game::Coord cell = world->NormalizeCoord(wo->Coord + step);
            if (cell != startCoord) world->Move(wo, cell);
            wo->Coord = cell;
        }
    }
}

bool Thwomp::BreakableBy(WorldObject* hitter) {
    return creatures::IsPlayer(hitter);
}

void Thwomp::OnHit(const engine::Vector3& hitDirection, WorldObject* hitter, WorldObject* medium) {
    if (!creatures::IsPlayer(hitter) || retreating) return;
    // Only a blow against the direction of travel counts: a head moving down has to be hit
    // upwards. It is then the source that is told to retreat.
    if (!Direction::Same(hitDirection.Normalized(), -direction.Normalized())) return;
    if (ThwompCube* source = Source.Get()) source->Retreat();
    creatures::Report(MissionType::HitBackThwomp);
}

void Thwomp::Disarm() {
    WorldObject::Disarm();
    for (size_t i = 1; i < pieces.size(); ++i) {
        engine::Object* piece = pieces[i].Get();
        if (!piece || !piece->ActiveSelf()) continue;
        // A piece whose cell is the start cell is not registered there, so there is nothing to
        // clear.
        if (WorldObject* wo = PieceObject(i); wo && wo->Coord != startCoord) LeaveGrid(wo);
        piece->SetActive(false);
    }
    if (World* world = creatures::TheWorld()) Owner().SetPosition(world->GetPositionFromCoord(startCoord));
    // Has to come before Coord is reset, or the cell the head really holds would stay taken.
    if (Coord != startCoord) LeaveGrid(this);
    Coord = startCoord;
    if (game::Projectile* projectile = Projectile.Get()) projectile->Stop();
    // With the head back at the source the count is 1, which leaves only piece 0 on.
    UpdateCubes();
}

}  // namespace game
