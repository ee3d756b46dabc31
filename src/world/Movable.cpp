/*
 * Caches the grid object on the same scene object and marks the mover ready.
 */
#include "world/Movable.h"

#include "world/WorldObject.h"

namespace game {

void Movable::Initialize() {
    Wo = GetComponent<WorldObject>();
    initialized = true;
}

}  // namespace game
