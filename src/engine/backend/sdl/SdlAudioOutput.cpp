/*
 * Plays the engine's mix through an SDL audio queue. Open prepares the device and a reusable
 * buffer, Update measures the queue and mixes only the shortfall, and Close releases everything
 * and resets the state so that Open can run again. While no device is open, Update returns at once
 * and leaves the audio system untouched.
 */
#include "engine/backend/sdl/SdlAudioOutput.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int FrameBytes = static_cast<int>(sizeof(float)) * AudioSystem::OutputChannels;
}

SdlAudioOutput::~SdlAudioOutput() {
    Close();
}

bool SdlAudioOutput::Open() {
    if (device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device: ") + SDL_GetError() + "; the game runs silent");
        return false;
    }
    // Set before the later checks, so that Close on their failure paths also shuts the subsystem
    // down.
    audioInitialized = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    // The dummy and disk drivers play nowhere a player can hear.
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0)) {
        Log::Warning(std::string("No audio device (the ") + driver + " audio driver); the game runs silent");
        Close();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = AudioSystem::OutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioSystem::OutputChannels;
    want.samples = 1024;
    want.callback = nullptr;  // queue mode
    SDL_AudioSpec have{};
    // With no allowed changes, SDL converts from the requested format itself, so FrameBytes stays
    // right for the queue whatever the hardware uses.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        Log::Warning(std::string("No audio device: ") + SDL_GetError() + "; the game runs silent");
        Close();
        return false;
    }
    buffer.assign(static_cast<size_t>(MaxFillSeconds * AudioSystem::OutputRate) * AudioSystem::OutputChannels,
                  0.0f);
    return true;
}

void SdlAudioOutput::Close() {
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    started = false;
    if (audioInitialized) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioInitialized = false;
}

int SdlAudioOutput::QueuedFrames() const {
    return device ? static_cast<int>(SDL_GetQueuedAudioSize(device) / FrameBytes) : 0;
}

void SdlAudioOutput::Update(AudioSystem& audio) {
    if (!device) return;
    // Comes before the early return below, so the mix drives the system even on a frame that needs
    // no samples.
    audio.SetDrivenByMix(true);
    const int target = static_cast<int>(QueuedSeconds * AudioSystem::OutputRate);
    const int maxFrames = static_cast<int>(buffer.size() / AudioSystem::OutputChannels);
    // At 48000 frames a second the target is about 3120, so with 2000 queued about 1120 are mixed.
    const int frames = std::min(maxFrames, target - QueuedFrames());
    if (frames <= 0) return;
    audio.Mix(buffer.data(), frames);
    const size_t samples = static_cast<size_t>(frames) * AudioSystem::OutputChannels;
    if (masterVolume != 1.0f) {
        for (size_t i = 0; i < samples; ++i)
            buffer[i] *= masterVolume;
    }
    SDL_QueueAudio(device, buffer.data(), static_cast<Uint32>(samples * sizeof(float)));
    if (!started) {
        // SDL opens devices paused; starting after the first queueing means playback begins with
        // data waiting.
        SDL_PauseAudioDevice(device, 0);
        started = true;
    }
}

}  // namespace engine
