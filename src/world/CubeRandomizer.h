#pragma once
// Base of the per-object randomizers of a section template. The world calls Randomize once per
// placement on every randomizer of the section, switched on or not, in hierarchy order.

#include "engine/scene/Component.h"

namespace game {

class TileMap;

class CubeRandomizer : public engine::Component {
public:
    virtual void Randomize(TileMap* section) {}
};

}  // namespace game
