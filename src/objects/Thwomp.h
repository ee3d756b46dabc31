#pragma once
// The crusher's head. It flies with its projectile; the arm pieces behind it fill the cells between
// the source and the head. It strikes creatures, coins and fireballs in its way and anything in the
// cell right beside the source, stops against everything else and at full reach, and never breaks:
// the character striking it against its travel sends it back.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "world/Coord.h"
#include "world/WorldObject.h"

namespace game {

class ThwompCube;

class Thwomp : public WorldObject {
public:
    engine::Ref<ThwompCube> Source;
    int MaxLength = 5;
    // Arm piece variants; the last entry is never used in an arm.
    std::vector<engine::PrefabRef> PossiblePieces;
    // The arm: piece 0 stays with the head, piece i trails i cells behind it.
    std::vector<engine::Ref<engine::Object>> pieces;
    // The joint shown under each piece.
    engine::PrefabRef Separator;

    bool Moving() const;
    bool Retreating() const { return retreating; }
    const game::Coord& StartCoord() const { return startCoord; }

    void Fire(const engine::Vector3& d, float acceleration);
    void Retreat(const engine::Vector3& d, float acceleration);
    // Switches on the pieces the arm needs at its current length, off the others.
    void UpdateCubes();
    int getNumberOfCubes() const;

    void OnHit(const engine::Vector3& hitDirection, WorldObject* hitter, WorldObject* medium) override;
    bool BreakableBy(WorldObject* hitter) override;
    void Initialize() override;
    bool CanMoveTo(game::Coord newCoord, WorldObject* occupant) override;
    void MoveCoord(game::Coord newCoord) override;
    bool OnMoveTo(const engine::Vector3& dir, WorldObject* wo) override;
    void Disarm() override;

private:
    WorldObject* PieceObject(size_t i) const;
    bool IsOwnPiece(const WorldObject* wo) const;
    // Out of its section's matrix when it is there.
    static void LeaveGrid(WorldObject* wo);

    engine::Vector3 direction = engine::Vector3::Down();
    game::Coord startCoord{0, 0, 0};
    bool retreating = false;
};

}  // namespace game
