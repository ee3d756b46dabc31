#pragma once
// Sound output in SDL's queue mode: no callback touches the game's data. Each frame, on the main
// thread, the engine's own mixer fills what the queue lacks to stay about QueuedSeconds ahead.
// When no device opens (no sound card, the dummy driver) one warning is logged and the game runs
// silent, its sources moving on by the clock as they do headless.

#include <SDL.h>

#include <vector>

namespace engine {

class AudioSystem;

class SdlAudioOutput {
public:
    static constexpr double QueuedSeconds = 0.065;  // kept queued: enough to cover a slow frame
    static constexpr double MaxFillSeconds = 0.2;   // the most mixed in one frame

    SdlAudioOutput() = default;
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Opens the default device (float stereo at the mixer's rate); false, with one warning, when
    // there is none to play on.
    bool Open();
    bool IsOpen() const { return device != 0; }
    void Close();

    // 1 plays as mixed, 0 is silence (the sources still move on).
    void SetMasterVolume(float value) { masterVolume = value < 0 ? 0 : value; }
    float MasterVolume() const { return masterVolume; }

    // Tops the queue up from the audio system; the system is driven by this from the first call.
    void Update(AudioSystem& audio);
    // Stereo frames waiting in the device's queue.
    int QueuedFrames() const;

private:
    SDL_AudioDeviceID device = 0;
    bool audioInitialized = false;
    bool started = false;
    float masterVolume = 1;
    std::vector<float> buffer;
};

}  // namespace engine
