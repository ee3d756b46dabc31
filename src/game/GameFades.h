#pragma once
// The game object's fades, all in real time so they run on while the game is paused or slowed: the
// slow-motion fade of time scale and world pitch, the fade of a mixer parameter, the fade of one
// source, and the sound setting applied to the mixer. Callers start the fades as routines on a
// component of their own and may wait for them. A running fade reaches only the mixer and the
// source it was given, never this object, so it may outlive it.

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

namespace game {

class GameFades {
public:
    virtual ~GameFades() = default;

    // The mixer the fades drive; none means the mixer part of a fade is skipped.
    engine::AudioMixer* AudioMixer = nullptr;

    // Eases the Game slow-motion slot and "worldPitch" together; ducks the world while the target
    // pitch is not 1.
    engine::Routine FadeTime(float targetTimeScale, float targetPitch, float length) const;
    engine::Routine FadeMixer(std::string name, float targetVolume, float time) const;
    // Ends early when the source is destroyed. It needs no mixer, so anyone may run it.
    static engine::Routine FadeAudio(engine::Ref<engine::AudioSource> audio, float targetVolume, float time);
    // Back to normal speed and pitch at once; running fades go on.
    void ResetFadeTime() const;
    // The sound setting, the pause and the cover applied to the mixer; music stays silent.
    void UpdateMusicAndSFX() const;
    // The game is covered (loading, or a full-screen view up): the world stays silent. Never, here.
    virtual bool WorldCovered() const { return false; }

private:
    static engine::Routine FadeTimeRoutine(engine::AudioMixer* mixer, float targetTimeScale,
                                           float targetPitch, float length);
    static engine::Routine FadeMixerRoutine(engine::AudioMixer* mixer, std::string name, float targetVolume,
                                            float time);
    static engine::Routine FadeAudioRoutine(engine::Ref<engine::AudioSource> audio, float targetVolume,
                                            float time);
};

}  // namespace game
