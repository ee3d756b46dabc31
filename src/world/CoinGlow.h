#pragma once
// Lights a glow on a block that holds many coins: the glow shows exactly while the block is unbroken
// and holds more than GlowAbove coins.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

namespace game {

class WorldObject;

class CoinGlow : public engine::Component {
public:
    static constexpr int GlowAbove = 20;

    // The glow object.
    engine::Ref<engine::Object> Activate;
    // The block, taken from the same object at start.
    engine::Ref<WorldObject> Wo;

    void OnStarted() override;
    void OnPhysicsTick() override;
};

}  // namespace game
