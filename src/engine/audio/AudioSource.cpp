/*
 * Keeps the playing state of one clip and a list of one-shot voices, and renders them when the
 * audio system asks. Play and PlayOneShot make no sound themselves: they set state, register the
 * source if needed and tell the system that it has something to play. Render then moves the
 * positions on and drops what has ended. Registration lasts until the source is destroyed, while
 * deactivation just stops the sound.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace engine {

namespace {

// Moves one voice on by frames output frames at rate clip samples per frame, adding it into out when
// out is given. False once a voice that does not loop has passed its end.
bool RenderVoice(const AudioClip& clip, double& position, bool loop, double rate, float gain, float* out,
                 int frames) {
    const double n = static_cast<double>(clip.SampleCount());
    if (n <= 0) return false;
    if (!out || gain == 0.0f) {
        // With nothing to hear, the position jumps in one step without reading samples, so a muted
        // voice stays in time: 512 frames at rate 0.5 move it 256 samples.
        position += rate * frames;
    } else {
        for (int i = 0; i < frames; ++i) {
            if (position >= n) {
                if (!loop) return false;
                // One step can pass the end several times over, above all in the silent branch, so
                // the remainder is taken: position 250 in a clip of 100 samples becomes 50.
                position = std::fmod(position, n);
            }
            float s = clip.SampleAt(position, loop) * gain;
            out[2 * i] += s;
            out[2 * i + 1] += s;
            position += rate;
        }
    }
    // Checked again after the last step, so a finished voice is reported in this call and a
    // looping one is left inside its clip.
    if (position >= n) {
        if (!loop) return false;
        position = std::fmod(position, n);
    }
    return true;
}

}  // namespace

AudioSource::~AudioSource() {
    // The system holds a plain pointer to this source, which must not outlast it. After
    // OnDestroyed has already left, this does nothing.
    Leave();
}

void AudioSource::Join() {
    // Registers once. When no audio system is running the source stays outside, and the next Play
    // or PlayOneShot tries again.
    if (system) return;
    if (AudioSystem* current = AudioSystem::Current()) current->Register(this);
}

void AudioSource::Leave() {
    if (system) system->Unregister(this);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> value) {
    // Setting the same clip again leaves it playing where it is. A different one rewinds, and also
    // lifts a pause from one-shots still in the list.
    if (value == clip) return;
    playing = false;
    paused = false;
    position = 0;
    clip = std::move(value);
}

void AudioSource::SetVolume(float value) {
    volume = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

void AudioSource::SetPitch(float value) {
    // A value that is not finite falls back to normal speed, whereas SetVolume falls back to
    // silence.
    pitch = std::isfinite(value) ? std::clamp(value, 0.0f, 3.0f) : 1.0f;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source", &Owner());
        return;
    }
    Join();
    // Starts over even when the clip is already playing, and lifts a pause, which lets held
    // one-shots go on too.
    position = 0;
    paused = false;
    playing = clip != nullptr && clip->SampleCount() > 0;
    if (playing && system) system->StartedSounding(this);
}

void AudioSource::Pause() {
    // An idle source does not become paused, or a one-shot played later would be held until
    // UnPause.
    if (playing || !oneShots.empty()) paused = true;
}

void AudioSource::UnPause() {
    paused = false;
}

void AudioSource::Stop() {
    playing = false;
    paused = false;
    position = 0;
    oneShots.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source", &Owner());
        return;
    }
    if (!oneShot || oneShot->SampleCount() == 0) return;
    Join();
    float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    // A voice of its own for each call lets the same clip overlap itself. On a paused source it
    // waits for UnPause. The scale has no upper limit here.
    oneShots.push_back({std::move(oneShot), 0.0, scale});
    if (system) system->StartedSounding(this);
}

bool AudioSource::IsPlaying() const {
    return !paused && (playing || !oneShots.empty());
}

float AudioSource::Time() const {
    return static_cast<float>(position / AudioClip::SampleRate);
}

void AudioSource::SetTime(float seconds) {
    double n = clip ? static_cast<double>(clip->SampleCount()) : 0.0;
    double p = std::isfinite(seconds) ? static_cast<double>(seconds) * AudioClip::SampleRate : 0.0;
    // The end itself is allowed: the next render that moves the source then finishes the clip, or
    // wraps it to the start when it loops.
    position = std::clamp(p, 0.0, n);
}

void AudioSource::OnCreated() {
    Join();
    // Timelines and clip events play sounds by message: the clip by its registered name (empty: this
    // source's own clip) at the given volume (0: the source's volume).
    ExposeOperation("PlayAudio", [this](const OperationArg& arg) {
        if (!arg.stringValue.empty()) {
            auto named = Resources::Load<AudioClip>(arg.stringValue);
            if (!named) {
                Log::Warning("No audio clip named " + arg.stringValue, &Owner());
                return;
            }
            SetClip(named);
        }
        // This changes the source's own volume, so it stays in force for later sounds.
        if (arg.floatValue > 0) SetVolume(arg.floatValue);
        Play();
    });
    ExposeOperation("StopAudio", [this] { Stop(); });
}

void AudioSource::OnStarted() {
    if (playOnStart) Play();
}

void AudioSource::OnActivated() {
    // The first activation comes before the creator has set the source up; OnStarted covers it.
    if (playOnStart && HasStarted()) Play();
}

void AudioSource::OnDeactivated() {
    Stop();
}

void AudioSource::OnDestroyed() {
    Leave();
}

void AudioSource::Render(float* out, int frames, const AudioMixer& mixer) {
    // Returning early leaves the positions and the playing state alone, so a held source goes on
    // from the same place.
    if (paused || frames <= 0 || (!playing && oneShots.empty())) return;
    if (AudioListener::Pause && group == AudioGroup::World) return;
    const float gain = mute ? 0.0f : volume * mixer.GroupGain(group);
    // Clip and output share one sample rate, so rate 1 moves one clip sample per frame. Pitch 2 in
    // a group at pitch 0.5 gives 1 again.
    const double rate = static_cast<double>(pitch) * mixer.GroupPitch(group);
    if (playing && !(clip && RenderVoice(*clip, position, loop, rate, gain, out, frames))) {
        playing = false;
        position = 0;
    }
    // The index stays put after an erase, because the next voice has moved into its place.
    for (size_t i = 0; i < oneShots.size();) {
        Voice& v = oneShots[i];
        if (RenderVoice(*v.clip, v.position, false, rate, gain * v.scale, out, frames)) {
            ++i;
        } else {
            oneShots.erase(oneShots.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

}  // namespace engine
