#pragma once
// The behaviours of the moving and dangerous block kinds (the table of BlockKinds names them): each
// adds the kind's grid object with its mover, sounds, shake clips and the parts it makes at play
// (the crusher's head and arm, the shooter's fireball).

#include <vector>

#include "world/ObjectKinds.h"

namespace engine {
class Object;
}

namespace game {

class WorldObject;
struct BlockKind;

WorldObject* Smashing(engine::Object& block, const BlockKind& kind);
WorldObject* SmashingSideways(engine::Object& block, const BlockKind& kind);
WorldObject* FallingSpike(engine::Object& block, const BlockKind& kind);
WorldObject* Pushed(engine::Object& block, const BlockKind& kind);
WorldObject* SquashFollowing(engine::Object& block, const BlockKind& kind);
WorldObject* Platform(engine::Object& block, const BlockKind& kind);
WorldObject* Crusher(engine::Object& block, const BlockKind& kind);
WorldObject* CrusherSideways(engine::Object& block, const BlockKind& kind);
WorldObject* Shooter(engine::Object& block, const BlockKind& kind);

// The platform's curve as section files set it: Forward, Backward, Period, StartTime, Attenuation.
std::vector<KindSetting> PlatformSettings();

}  // namespace game
