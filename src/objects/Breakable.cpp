/*
 * Breaks or restores the WorldObject on the same object; the flag is set first, so a repeated
 * break returns at once.
 */
#include "objects/Breakable.h"

#include "world/WorldObject.h"

namespace game {

void Breakable::Break(const engine::Vector3& direction, WorldObject* breaker) {
    if (broken) return;
    broken = true;
    auto* wo = GetComponent<WorldObject>();
    if (!wo) return;
    wo->RemoveCoord();
    wo->DisableWithComponents();
}

void Breakable::Unbreak() {
    broken = false;
    if (auto* wo = GetComponent<WorldObject>()) wo->EnableWithComponents();
}

}  // namespace game
