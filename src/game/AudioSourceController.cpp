/*
 * Moves the source's volume toward TargetVolume a little each tick, then pauses or resumes
 * playback depending on whether the volume is zero.
 */
#include "game/AudioSourceController.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/scene/Object.h"

namespace game {

void AudioSourceController::OnCreated() {
    if (!Audio) Audio = Owner().GetComponent<engine::AudioSource>();
}

void AudioSourceController::OnTick() {
    engine::AudioSource* source = Audio.Get();
    if (!source) return;
    const float dt = engine::Time::DeltaTime();
    float volume = source->Volume();
    if (volume > TargetVolume) {
        // The fade time covers the full range from 1 to 0: at 0.3 seconds, a 0.03 second tick
        // lowers the volume by 0.1. Clamping lands exactly on the target, which the zero test
        // below relies on.
        volume = FadeOutTime > 0 ? std::max(TargetVolume, volume - dt / FadeOutTime) : TargetVolume;
        source->SetVolume(volume);
    } else if (volume < TargetVolume) {
        volume = FadeInTime > 0 ? std::min(TargetVolume, volume + dt / FadeInTime) : TargetVolume;
        source->SetVolume(volume);
    }
    volume = source->Volume();
    if (volume == 0 && source->IsPlaying()) {
        source->Pause();
    } else if (volume != 0 && !source->IsPlaying() && source->IsActiveAndEnabled()) {
        // A paused source picks up where it stopped.
        if (source->IsPaused()) {
            source->UnPause();
        } else {
            source->Play();
        }
    }
}

void AudioSourceController::OnDeactivated() {
    // Ends a fade at once instead of leaving the volume halfway.
    if (engine::AudioSource* source = Audio.Get()) source->SetVolume(TargetVolume);
}

}  // namespace game
