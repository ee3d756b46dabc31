#pragma once
// Plays a clip, and any number of one-shots on top, into one group of the mixer. A source stops when
// its object is deactivated or the component disabled, and with PlayOnStart plays again when it comes
// back, as it did at its start.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return clip; }
    // A new clip stops the one playing.
    void SetClip(std::shared_ptr<const AudioClip> value);
    float Volume() const { return volume; }
    void SetVolume(float value);  // 0..1
    float Pitch() const { return pitch; }
    void SetPitch(float value);  // 0..3; 1 plays at the clip's own speed
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    bool Mute() const { return mute; }
    void SetMute(bool value) { mute = value; }  // silent, but goes on playing
    AudioGroup OutputGroup() const { return group; }
    void SetOutputGroup(AudioGroup value) { group = value; }
    bool PlayOnStart() const { return playOnStart; }
    void SetPlayOnStart(bool value) { playOnStart = value; }

    // From the start of the clip; logs a warning on an inactive source.
    void Play();
    void Pause();
    void UnPause();
    // Also silences the one-shots.
    void Stop();
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    // The clip or a one-shot is sounding; a paused source is not playing, one held by the listener's
    // pause still is.
    bool IsPlaying() const;
    bool IsPaused() const { return paused; }
    // Play position of the clip in seconds.
    float Time() const;
    void SetTime(float seconds);

    void OnCreated() override;
    void OnStarted() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    friend class AudioSystem;
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in samples of the clip
        float scale = 1;
    };

    void Join();
    void Leave();
    // Moves the source on by frames output frames; adds its sound into the stereo buffer out when
    // out is not null. Allocates nothing.
    void Render(float* out, int frames, const AudioMixer& mixer);

    AudioSystem* system = nullptr;
    long long joined = 0;   // the system's registration order
    bool sounding = false;  // in the system's list of sources that play something
    std::shared_ptr<const AudioClip> clip;
    std::vector<Voice> oneShots;
    double position = 0;
    float volume = 1;
    float pitch = 1;
    AudioGroup group = AudioGroup::World;
    bool loop = false;
    bool mute = false;
    bool playOnStart = false;
    bool playing = false;
    bool paused = false;
};

}  // namespace engine
