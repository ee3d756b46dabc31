#pragma once
// The engine's audio: the mixer and every source. Each frame it moves the play positions on by the
// frame's real time, unless a back end that plays the sound drives them through Mix instead. Mix
// software-mixes everything into interleaved stereo: group gains, pitch, the listener's pause.
// Headless nothing calls Mix, so the game is silent, and the mixer records its parameters.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/loop/EngineSystem.h"

namespace engine {

class AudioSource;
class Engine;

class AudioSystem : public EngineSystem {
public:
    static constexpr int OutputRate = AudioClip::SampleRate;
    static constexpr int OutputChannels = 2;

    explicit AudioSystem(bool recordParameters = true);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The engine's audio, added when it has none yet; the mixer records its parameters when headless.
    static AudioSystem& Install(Engine& engine);
    // The running engine's audio, or null.
    static AudioSystem* Current();

    AudioMixer& Mixer() { return mixer; }
    const std::vector<AudioSource*>& Sources() const { return sources; }

    // The back end that plays the sound sets this: from then on only Mix moves play positions.
    void SetDrivenByMix(bool value) { drivenByMix = value; }
    bool DrivenByMix() const { return drivenByMix; }
    // Writes frames stereo frames (2 x frames floats, -1..1) and moves every source on by as much.
    // Main thread only; allocates nothing.
    void Mix(float* out, int frames);

    void OnFrameStart() override;

private:
    friend class AudioSource;
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    // The source plays its clip or a one-shot now: it is moved on from now on.
    void StartedSounding(AudioSource* source);
    void Advance(float* out, int frames);

    AudioMixer mixer;
    std::vector<AudioSource*> sources;
    // The sources that play something (or are paused while they do), in the order they registered, so
    // that the silent ones cost nothing per frame and the mix adds them up in the same order.
    std::vector<AudioSource*> sounding;
    long long nextJoin = 1;
    double sampleCarry = 0;
    bool drivenByMix = false;
};

}  // namespace engine
