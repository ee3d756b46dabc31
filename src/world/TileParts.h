#pragma once
// The side-drawing component of a block's visual. The section hands it the block's side masks whenever
// they change; choosing the pieces to show belongs to the block looks.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "world/TileSide.h"

namespace game {

class WorldObject;

class TileParts : public engine::Component {
public:
    // The block this visual belongs to (may be none).
    engine::Ref<WorldObject> Tile;

    // sides: the sides not covered by a block of the same kind; emptySides: a flag is cleared for each
    // side whose neighbour cell is empty.
    virtual void UpdateSides(TileSide sides, TileSide emptySides) {}
};

}  // namespace game
