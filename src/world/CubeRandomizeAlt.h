#pragma once
// Shows either its own object or an alternative one (or, optionally, neither).

#include "engine/scene/Ref.h"
#include "world/CubeRandomizer.h"

namespace game {

class CubeRandomizeAlt : public CubeRandomizer {
public:
    engine::Ref<engine::Object> Alternative;
    // Allows the third outcome: both switched off.
    bool InactiveAlternative = false;

    void Randomize(TileMap* section) override;
};

}  // namespace game
