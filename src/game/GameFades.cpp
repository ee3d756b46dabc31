/*
 * Runs eased fades as routines that read a start value, write one interpolated value per frame and
 * finish by writing the exact target. The public methods hand the mixer pointer or the source to
 * static routines, so a suspended routine holds no pointer to the object. The time fade goes
 * through the Game slot of GameTime, while the other fades touch only sound. Two fades of the same
 * value do not know of each other: both write it each frame.
 */
#include "game/GameFades.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "game/GameTime.h"
#include "game/SaveGame.h"
#include "game/Tween.h"

namespace game {

namespace {

constexpr float SilentDb = -80.0f;
constexpr float DuckDb = -20.0f;

double Now() {
    return engine::Time::RealtimeSinceStartup();
}

// Real seconds since start, kept in double: a float clock would step coarsely after a long session.
float Since(double start) {
    return static_cast<float>(Now() - start);
}

// Eased progress of a fade, 0..1.
float Progress(float elapsed, float length) {
    // The clamp keeps a rounding error of the easing from passing the target value.
    return std::clamp(Tween::CubicEaseInOut(elapsed / length, 0.0f, 1.0f, 1.0f), 0.0f, 1.0f);
}

void SetParameter(engine::AudioMixer* mixer, std::string_view name, float value) {
    if (mixer) mixer->SetFloat(name, value);
}

float GetParameter(engine::AudioMixer* mixer, std::string_view name, float fallback) {
    float value = fallback;
    if (mixer) mixer->GetFloat(name, value);
    return value;
}

}  // namespace

engine::Routine GameFades::FadeTime(float targetTimeScale, float targetPitch, float length) const {
    return FadeTimeRoutine(AudioMixer, targetTimeScale, targetPitch, length);
}

engine::Routine GameFades::FadeMixer(std::string name, float targetVolume, float time) const {
    return FadeMixerRoutine(AudioMixer, std::move(name), targetVolume, time);
}

engine::Routine GameFades::FadeAudio(engine::Ref<engine::AudioSource> audio, float targetVolume, float time) {
    return FadeAudioRoutine(std::move(audio), targetVolume, time);
}

engine::Routine GameFades::FadeTimeRoutine(engine::AudioMixer* mixer, float targetTimeScale,
                                           float targetPitch, float length) {
    const double start = Now();
    const float startPitch = GetParameter(mixer, "worldPitch", 1.0f);
    // Ducking is switched at once, not faded, and outlasts the routine: it stays at DuckDb until a
    // fade to pitch 1 or ResetFadeTime lifts it.
    SetParameter(mixer, "duckSlowMoVolume", targetPitch == 1.0f ? 0.0f : DuckDb);
    const float startScale = GameTime::GetTimeScale(SlowMoPriority::Game);
    for (;;) {
        float elapsed = Since(start);
        // A length of zero or less ends the loop before Progress could divide by it, so the
        // targets are set without waiting a frame.
        if (!(elapsed < length)) break;
        float k = Progress(elapsed, length);
        // From scale 1 to 0.2, an eased progress of 0.5 gives 1 + (0.2 - 1) * 0.5 = 0.6.
        GameTime::Slow(startScale + (targetTimeScale - startScale) * k, SlowMoPriority::Game);
        SetParameter(mixer, "worldPitch", startPitch + (targetPitch - startPitch) * k);
        co_await engine::NextFrame{};
    }
    GameTime::Slow(targetTimeScale, SlowMoPriority::Game);
    SetParameter(mixer, "worldPitch", targetPitch);
}

engine::Routine GameFades::FadeMixerRoutine(engine::AudioMixer* mixer, std::string name, float targetVolume,
                                            float time) {
    const double start = Now();
    const float startVolume = GetParameter(mixer, name, targetVolume);
    for (;;) {
        float elapsed = Since(start);
        if (!(elapsed < time)) break;
        SetParameter(mixer, name, startVolume + (targetVolume - startVolume) * Progress(elapsed, time));
        co_await engine::NextFrame{};
    }
    // The last frame inside the loop falls short of the full time, so the exact target is written
    // here.
    SetParameter(mixer, name, targetVolume);
}

engine::Routine GameFades::FadeAudioRoutine(engine::Ref<engine::AudioSource> audio, float targetVolume,
                                            float time) {
    if (!audio) co_return;
    const double start = Now();
    const float startVolume = audio->Volume();
    for (;;) {
        float elapsed = Since(start);
        if (!(elapsed < time)) break;
        audio->SetVolume(startVolume + (targetVolume - startVolume) * Progress(elapsed, time));
        co_await engine::NextFrame{};
        // The source can be destroyed while the routine is suspended, so it is checked again after
        // each wait, before the next use.
        if (!audio) co_return;
    }
    audio->SetVolume(targetVolume);
}

void GameFades::ResetFadeTime() const {
    GameTime::Slow(1.0f, SlowMoPriority::Game);
    SetParameter(AudioMixer, "worldPitch", 1.0f);
    SetParameter(AudioMixer, "duckSlowMoVolume", 0.0f);
}

void GameFades::UpdateMusicAndSFX() const {
    bool sfx = SaveGame::Instance().SFX();
    SetParameter(AudioMixer, "musicVolume", SilentDb);
    SetParameter(AudioMixer, "uisfxVolume", sfx ? 0.0f : SilentDb);
    // The conditional binds last: sound switched off, a pause or a cover is each enough to silence
    // the world.
    SetParameter(AudioMixer, "worldVolume", !sfx || GameTime::Paused() || WorldCovered() ? SilentDb : 0.0f);
}

}  // namespace game
