#pragma once
// The push block: a blow from the left or right slides it with its walker, and on its way it strikes
// enemies, coins, other push blocks and the character, in the name of whoever pushed it, passing any
// coins on to the pusher. A blow from above or below, a push against something that holds, or a
// revival nearby breaks it.

#include "engine/scene/Ref.h"
#include "world/Recyclable.h"
#include "world/WorldObject.h"

namespace engine {
class AudioSource;
}

namespace game {

class PushCube : public WorldObject, public Recyclable {
public:
    // The last object that pushed the block: it gets the block's coins and is named as the hitter of
    // its blows.
    engine::Ref<WorldObject> RedirectCoins;
    engine::Ref<engine::AudioSource> HitAudio;
    engine::Ref<engine::AudioSource> StopAudio;

    void OnGrounded() override;
    void OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) override;
    bool OnMoveTo(const engine::Vector3& direction, WorldObject* wo) override;
    void IncrementCoins(WorldObject* source, int coins) override;
    void Disarm() override;
    bool StopsReachingStrike() const override { return true; }
    bool IsPushedBlock() const override { return true; }
    WorldObject* Pusher() const override { return RedirectCoins.Get(); }
    void OnRecycled() override { RedirectCoins = nullptr; }

    // What the sliding block strikes rather than stops at.
    static bool ShouldHit(const WorldObject* wo);

private:
    // Strikes wo in the pusher's name; true when wo is now broken.
    bool Strike(const engine::Vector3& direction, WorldObject* wo);
};

}  // namespace game
