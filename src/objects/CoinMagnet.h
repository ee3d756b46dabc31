#pragma once
// The coin magnet power-up on the character: each time the character's cell changes it collects the
// coins in the cells to its right, to its left and above it (the coin below it the character collects
// by landing on it). At a section's top row the cell above lies in the section above.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "world/Coord.h"

namespace game {

class WorldObject;

class CoinMagnet : public engine::Component {
public:
    void OnStarted() override;
    void OnTick() override;
    // Strikes the coin one grid step from the character in that direction, if there is one.
    void HitCoin(const engine::Vector3& dir);

private:
    engine::Ref<WorldObject> wo;
    game::Coord lastCoord = game::Coord::None;
};

}  // namespace game
