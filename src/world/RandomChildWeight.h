#pragma once
// The weight of one child of a RandomChild.

#include "engine/scene/Component.h"

namespace game {

class RandomChildWeight : public engine::Component {
public:
    float Weight = 1;
};

}  // namespace game
