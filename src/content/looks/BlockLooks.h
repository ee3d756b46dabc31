#pragma once
// The looks of the grid blocks, drawn from a few large shapes per block. Blocks that join their
// neighbours of the same kind (earth, stone, the side walls, cracked, push and gift blocks) are built
// from TileParts pieces: a middle piece (one of a few variants), an edge piece for every open side,
// seams on some covered sides and, on a few blocks, ornaments (pebbles, moss, roots). Everything of a
// look sits under the block's child "Model", which a break hides.

#include <array>
#include <vector>

#include "engine/render/Shape.h"

namespace engine {
class Object;
class Renderer;
}  // namespace engine

namespace game {

struct BlockLook {
    // What a break hides.
    engine::Object* Model = nullptr;
    // What flashes at a break.
    std::vector<engine::Renderer*> Surfaces;
    // The glow of a block full of coins (see CoinGlow), when the kind has one.
    engine::Object* Glow = nullptr;
    // The bars block's light rays: [0] left, [1] right (switched off until the block decides).
    std::array<engine::Object*, 2> Rays{};
};

// The look of each kind (the block kinds' table names them), added to a block that already carries its
// WorldObject (the side-drawing pieces are handed to it).
// A look of one sprite of unchanging shapes under the block's "Model" (which a break hides and
// flashes), drawn from a picture of its shapes.
BlockLook AddSpriteLook(engine::Object& block, int layer, std::vector<engine::Shape> shapes);

BlockLook AddCubeLooks(engine::Object& block);
BlockLook AddUnbreakableLooks(engine::Object& block);
BlockLook AddSideWallLooks(engine::Object& block);
// Also the creak and the dust of a CrackedCube on the block.
BlockLook AddCrackedCubeLooks(engine::Object& block);
BlockLook AddPushCubeLooks(engine::Object& block);
// Also the icon holder and the crown of a GiftCube on the block.
BlockLook AddGiftCubeLooks(engine::Object& block);
// Also the icon holder, the price, the advertisement sign and the "not enough" jolts of a StoreCube.
BlockLook AddStoreCubeLooks(engine::Object& block);
BlockLook AddBarsCubeLooks(engine::Object& block);
BlockLook AddSpikeLooks(engine::Object& block);
BlockLook AddCoinLooks(engine::Object& coin);

}  // namespace game
