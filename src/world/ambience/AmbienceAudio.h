#pragma once
// Sounds steered by the world: a source that fades with the character's height distance from it, and
// the music holder, which stays silent (the mixer keeps the music down).

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class VolumeByDistance : public engine::Component {
public:
    // Full volume within MinDistance of the character's height; silence beyond MaxDistanceUp when the
    // character is above, MaxDistanceDown when it is below.
    float MinDistance = 0.5f;
    float MaxDistanceUp = 10;
    float MaxDistanceDown = 5;
    // Its own source when unset.
    engine::Ref<engine::AudioSource> AudioSource;

    void OnCreated() override;
    void OnTick() override;
    // The volume for a character dy units above (positive) or below (negative) the object.
    float VolumeAt(float dy) const;
};

class Music : public engine::Component {
public:
    std::vector<engine::Ref<engine::AudioSource>> StoreMusic;
    engine::Ref<engine::AudioSource> StoreMusicOut;
    engine::Ref<engine::AudioSource> AmbientNight;
    engine::Ref<engine::AudioSource> AmbientDay;
    float MinClipTime = 5;
    float MaxClipTime = 20;
    std::vector<engine::Ref<engine::AudioSource>> AmbientClips;
    float nextClipTime = 0;
};

}  // namespace game
