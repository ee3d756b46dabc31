#pragma once
// The looks of the moving and dangerous blocks: each drawn so that its danger reads before it
// strikes (the side it strikes, the mouth it fires from), its parts under the block's "Model".

#include "content/looks/BlockLooks.h"

namespace engine {
class Object;
}

namespace game {

BlockLook AddSmashCubeLooks(engine::Object& block);
BlockLook AddFallingSpikeCubeLooks(engine::Object& block);
BlockLook AddSquashFollowCubeLooks(engine::Object& block);
BlockLook AddMovingCubeLooks(engine::Object& block);
BlockLook AddThwompCubeLooks(engine::Object& block);
BlockLook AddArrowSourceLooks(engine::Object& block);
BlockLook AddFireballLooks(engine::Object& fireball);
// The crusher's head, an arm piece and the joint between pieces; the head's and the pieces' looks
// turn with the head.
void AddThwompHeadLooks(engine::Object& head);
void AddThwompPieceLooks(engine::Object& piece, bool dark);
void AddThwompJointLooks(engine::Object& joint);

}  // namespace game
