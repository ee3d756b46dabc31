#pragma once
// The spike tile: it strikes whatever steps on it. The player's character dies on it (and the spike
// stays) unless a protection saves it; anything else that survives or dies on it breaks it.

#include "world/WorldObject.h"

namespace game {

class Spike : public WorldObject {
public:
    // Keep the spike only on an unbreakable block; elsewhere it leaves at initialization.
    bool EnableOnlyOnUnbreakable = false;

    void OnSteppedOn(WorldObject* wo) override;
    void Initialize() override;
    bool StruckThroughFloor() const override { return true; }
};

}  // namespace game
