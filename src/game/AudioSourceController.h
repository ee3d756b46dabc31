#pragma once
// Fades an audio source toward a target volume: owners set TargetVolume (1 to sound, 0 to fall
// silent) and the source glides there, pausing once silent and playing again from where it paused
// once it sounds.

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class AudioSourceController : public engine::Component {
public:
    // Its own source when unset.
    engine::Ref<engine::AudioSource> Audio;
    float FadeInTime = 0.3f;
    float FadeOutTime = 0.3f;
    float TargetVolume = 1;

    void OnCreated() override;
    void OnTick() override;
    void OnDeactivated() override;
};

}  // namespace game
