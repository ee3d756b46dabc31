#pragma once
// A pigeon sitting in a section: it flies off (once) at a noise close by, which counts as a scare for
// the missions, and it can be struck like any grid object; the chasing dragon striking it counts too.

#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "game/Noise.h"
#include "world/WorldObject.h"

namespace game {

class Pigeon : public WorldObject {
public:
    // A noise closer than this scares it.
    static constexpr float HearingDistance = 2;

    engine::Ref<engine::AudioSource> FlyAway;
    bool awake = false;

    void OnActivated() override;
    void OnDeactivated() override;
    void OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) override;
    void OnNoise(const Noise& noise);

private:
    engine::Event<const Noise&>* joined = nullptr;
    engine::ListenerId listener = 0;
};

}  // namespace game
