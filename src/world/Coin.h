#pragma once
// A coin on the grid, worth its Coins. The player's character collects it by touching it, anything
// collects it by standing on it or striking it: it breaks through its Breakable, its coins go to the
// collector, and half a second later it goes back to the pool, from where coin placement takes and
// restores it. A coin is paid once, however many blows reach it before the pool takes it back.

#include "engine/routine/Routine.h"
#include "world/WorldObject.h"

namespace game {

class Coin : public WorldObject {
public:
    // How long a collected coin lingers before it goes back to the pool.
    static constexpr float FreeDelay = 0.5f;
    // The pool key of coins.
    static constexpr const char* PoolKey = "CoinCube";

    void OnSteppedOn(WorldObject* stepper) override;
    void OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) override;
    void OnContactBegan(engine::Collider& other) override;

    // Waits FreeDelay seconds of game time, then hands the coin back (when it still exists).
    static engine::Routine Free(engine::Ref<Coin> coin);
    // Switched off and back to the pool. A coin that came with its section's template stays with the
    // section instead, so that the section can be reused whole.
    static void Release(Coin& coin);
    // Switched off and back to the pool, whatever it came with.
    static void ReturnToPool(Coin& coin);
};

}  // namespace game
