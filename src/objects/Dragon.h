#pragma once
// The chasing dragon: a grid object that never occupies a cell, so section set-up skips it. Its hunt
// is still to come.

#include "world/WorldObject.h"

namespace game {

class Dragon : public WorldObject {
public:
    bool TakesCellFromPlace() const override { return false; }
};

}  // namespace game
