/*
 * Synthesizes the game's sound effects from noise, tones and pitch sweeps and hands them out as
 * shared clips. Each recipe mixes its shaped layers and passes the result through Finish, which
 * names it and sets its loudness. SoundEffect looks a name up among the recipes, runs the recipe
 * on the first request and keeps the clip in a static map; RegisterSoundEffects does so for the
 * whole of sounds::All. KeptClip is the same kind of cache for clips whose recipe the caller
 * brings, with a map of its own, so a name used in one does not clash with the other.
 */
#include "content/Sounds.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Resources.h"

namespace game {

namespace {

using engine::AudioClip;
using engine::Envelope;
using engine::Waveform;

// Takes and returns the clip by value, so that a layer made on the spot can be shaped inside a Mix
// call.
AudioClip Shaped(AudioClip clip, const Envelope& envelope) {
    clip.ApplyEnvelope(envelope);
    return clip;
}

// Dulled white noise: the base of thuds, crumbles and rumbles.
AudioClip Rumble(float seconds, float cutoff, uint32_t seed, const Envelope& envelope) {
    AudioClip clip = AudioClip::Noise("", seconds, 1.0f, seed);
    // Two passes of the same filter cut the highs more steeply than one would.
    clip.LowPass(cutoff).LowPass(cutoff);
    return Shaped(std::move(clip), envelope);
}

AudioClip Click(uint32_t seed, float cutoff = 6000) {
    return Rumble(0.014f, cutoff, seed, {0.0005f, 0.0f, 1.0f, 0.012f});
}

// Normalizing comes last, after all mixing: the gains inside a recipe set only the balance of its
// layers, and peak alone sets how loud the sound is beside the others, from 0.3 for the swing to
// 0.85 for a breaking block.
AudioClip Finish(AudioClip clip, const char* name, float peak) {
    clip.SetName(name);
    clip.Normalize(peak);
    return clip;
}

AudioClip DigMove() {
    AudioClip clip = Rumble(0.07f, 700, 11, {0.002f, 0.02f, 0.4f, 0.045f});
    clip.Mix(
        Shaped(AudioClip::Sweep("", Waveform::Sine, 160, 90, 0.06f, 0.5f), {0.002f, 0.02f, 0.5f, 0.035f}));
    return Finish(std::move(clip), sounds::DigMove, 0.45f);
}

AudioClip DigSwing() {
    // Noise alone, with no pitched layer, so the swing stays apart from the hit, which has a
    // falling tone under its noise.
    return Finish(Rumble(0.14f, 2600, 5, {0.06f, 0.0f, 1.0f, 0.07f}), sounds::DigSwing, 0.3f);
}

AudioClip DigHit() {
    AudioClip clip = Rumble(0.14f, 1300, 21, {0.001f, 0.03f, 0.35f, 0.1f});
    clip.Mix(
        Shaped(AudioClip::Sweep("", Waveform::Sine, 200, 60, 0.12f, 0.9f), {0.001f, 0.02f, 0.6f, 0.09f}));
    return Finish(std::move(clip), sounds::DigHit, 0.8f);
}

AudioClip HitStone() {
    // Inharmonic partials ring like struck metal rather than a note.
    AudioClip clip = AudioClip::Tone("", Waveform::Sine, 1568, 0.34f, 0.5f);
    // The higher partials are shorter as well as quieter, so the ring loses its brightness first.
    clip.Mix(AudioClip::Tone("", Waveform::Sine, 2394, 0.3f, 0.3f));
    clip.Mix(AudioClip::Tone("", Waveform::Sine, 3610, 0.2f, 0.18f));
    clip.ApplyEnvelope({0.001f, 0.04f, 0.3f, 0.26f});
    // The click joins after the envelope, which would otherwise shape it a second time and blunt
    // the strike.
    clip.Mix(Click(3, 8000), 0, 0.8f);
    return Finish(std::move(clip), sounds::HitStone, 0.65f);
}

AudioClip Land() {
    AudioClip clip = Rumble(0.1f, 420, 17, {0.001f, 0.02f, 0.4f, 0.07f});
    clip.Mix(
        Shaped(AudioClip::Sweep("", Waveform::Sine, 120, 50, 0.09f, 0.8f), {0.001f, 0.02f, 0.5f, 0.06f}));
    return Finish(std::move(clip), sounds::Land, 0.6f);
}

AudioClip Death() {
    AudioClip clip = AudioClip::Sweep("", Waveform::Square, 620, 90, 0.62f, 0.3f);
    // Filtered before the triangle is mixed in, so only the harsh square wave is dulled. The
    // triangle falls from 310 to 45, an octave below the square all the way.
    clip.LowPass(2500);
    clip.Mix(AudioClip::Sweep("", Waveform::Triangle, 310, 45, 0.62f, 0.5f));
    clip.ApplyEnvelope({0.005f, 0.1f, 0.7f, 0.3f});
    clip.Mix(Rumble(0.25f, 900, 41, {0.002f, 0.05f, 0.4f, 0.18f}), 0, 0.6f);
    return Finish(std::move(clip), sounds::Death, 0.7f);
}

// Plays the notes one after another, each starting a step after the one before. All but the last
// sound for 1.6 steps and so overlap the next; the last sounds for its own length. For Revive,
// with a step of 0.08, the notes start at 0, 0.08, 0.16 and 0.24 s, the first three last 0.128 s,
// and the whole ends at 0.54 s.
AudioClip Arpeggio(std::initializer_list<float> notes, float step, float last, Waveform wave) {
    AudioClip clip;
    float at = 0;
    size_t i = 0;
    for (float f : notes) {
        const bool final = ++i == notes.size();
        const float seconds = final ? last : step * 1.6f;
        clip.Mix(Shaped(AudioClip::Tone("", wave, f, seconds, 0.4f), {0.003f, 0.03f, 0.6f, seconds * 0.6f}),
                 at);
        at += step;
    }
    return clip;
}

AudioClip Revive() {
    return Finish(Arpeggio({523.25f, 659.25f, 783.99f, 1046.5f}, 0.08f, 0.3f, Waveform::Triangle),
                  sounds::Revive, 0.55f);
}

AudioClip BlockBreak() {
    AudioClip clip = Rumble(0.3f, 1800, 7, {0.002f, 0.06f, 0.35f, 0.2f});
    // Grains falling apart after the first crunch.
    const float at[] = {0.02f, 0.06f, 0.1f, 0.15f, 0.21f};
    // A new seed for each grain keeps them from being one click repeated; their gains fall from
    // 0.9 to 0.42.
    for (int k = 0; k < 5; ++k)
        clip.Mix(Click(100 + static_cast<uint32_t>(k), 4000), at[k], 0.9f - 0.12f * static_cast<float>(k));
    clip.Mix(
        Shaped(AudioClip::Sweep("", Waveform::Triangle, 240, 70, 0.18f, 0.5f), {0.001f, 0.03f, 0.5f, 0.12f}));
    return Finish(std::move(clip), sounds::BlockBreak, 0.85f);
}

AudioClip Crack() {
    AudioClip clip = AudioClip::Silence("", 0.5f);
    const float at[] = {0.0f, 0.045f, 0.07f, 0.13f, 0.2f, 0.24f, 0.31f, 0.4f, 0.44f};
    // Every third click is at full gain (those at 0, 0.13 and 0.31 s), which with the uneven times
    // keeps the creak from sounding like a steady beat.
    for (int k = 0; k < 9; ++k)
        clip.Mix(Click(200 + static_cast<uint32_t>(k), 5000), at[k], k % 3 == 0 ? 1.0f : 0.6f);
    clip.Mix(Rumble(0.5f, 300, 9, {0.05f, 0.0f, 1.0f, 0.1f}), 0, 0.3f);
    return Finish(std::move(clip), sounds::Crack, 0.6f);
}

AudioClip Push() {
    AudioClip clip = Rumble(0.32f, 520, 13, {0.02f, 0.0f, 1.0f, 0.12f});
    AudioClip grind = AudioClip::Tone("", Waveform::Saw, 70, 0.32f, 0.25f);
    grind.LowPass(400).ApplyEnvelope({0.02f, 0.0f, 1.0f, 0.12f});
    clip.Mix(grind);
    return Finish(std::move(clip), sounds::Push, 0.6f);
}

AudioClip Bars() {
    AudioClip clip;
    const float gains[] = {1.0f, 0.7f, 0.5f, 0.35f};
    // Four hits 0.07 s apart, each 0.05 s long, leave short gaps of silence between them, so they
    // are heard as a rattle.
    for (int k = 0; k < 4; ++k) {
        AudioClip hit = AudioClip::Tone("", Waveform::Square, 740, 0.05f, 0.3f);
        hit.Mix(AudioClip::Tone("", Waveform::Square, 1109, 0.05f, 0.2f));
        hit.ApplyEnvelope({0.001f, 0.01f, 0.5f, 0.035f});
        clip.Mix(hit, 0.07f * static_cast<float>(k), gains[k]);
    }
    clip.LowPass(5000);
    return Finish(std::move(clip), sounds::Bars, 0.5f);
}

AudioClip SpikeHit() {
    AudioClip clip = AudioClip::Sweep("", Waveform::Sine, 1800, 2700, 0.2f, 0.5f);
    clip.Mix(AudioClip::Sweep("", Waveform::Sine, 2700, 4000, 0.16f, 0.25f));
    clip.ApplyEnvelope({0.002f, 0.03f, 0.5f, 0.14f});
    clip.Mix(Click(7, 9000));
    return Finish(std::move(clip), sounds::SpikeHit, 0.55f);
}

AudioClip SpikeBreak() {
    AudioClip clip = Rumble(0.16f, 3000, 19, {0.001f, 0.03f, 0.4f, 0.11f});
    clip.Mix(Shaped(AudioClip::Tone("", Waveform::Triangle, 930, 0.14f, 0.4f), {0.001f, 0.02f, 0.4f, 0.1f}));
    return Finish(std::move(clip), sounds::SpikeBreak, 0.65f);
}

AudioClip Coin() {
    AudioClip clip = AudioClip::Tone("", Waveform::Square, 988, 0.07f, 0.3f);
    clip.Append(AudioClip::Tone("", Waveform::Square, 1319, 0.22f, 0.3f));
    // The envelope runs over both joined notes, so the second follows on from the first instead of
    // being struck anew.
    clip.LowPass(7000).ApplyEnvelope({0.002f, 0.05f, 0.6f, 0.16f});
    return Finish(std::move(clip), sounds::Coin, 0.45f);
}

AudioClip Gift() {
    return Finish(Arpeggio({1046.5f, 1318.5f, 1568.0f, 2093.0f}, 0.055f, 0.3f, Waveform::Sine), sounds::Gift,
                  0.5f);
}

AudioClip DragonWake() {
    AudioClip clip = AudioClip::Sweep("", Waveform::Saw, 150, 70, 0.75f, 0.4f);
    clip.LowPass(700);
    clip.Mix(Rumble(0.75f, 1200, 23, {0.1f, 0.1f, 0.8f, 0.35f}), 0, 0.5f);
    // The rumble has its own envelope already and is shaped again here together with the growl.
    clip.ApplyEnvelope({0.1f, 0.15f, 0.8f, 0.35f});
    return Finish(std::move(clip), sounds::DragonWake, 0.75f);
}

AudioClip DragonFire() {
    AudioClip clip = Rumble(0.9f, 900, 31, {0.15f, 0.2f, 0.7f, 0.45f});
    AudioClip roar = AudioClip::Sweep("", Waveform::Saw, 90, 60, 0.9f, 0.2f);
    // The same envelope as the noise, so that roar and flame swell and fade as one.
    roar.LowPass(300).ApplyEnvelope({0.15f, 0.2f, 0.7f, 0.45f});
    clip.Mix(roar);
    return Finish(std::move(clip), sounds::DragonFire, 0.75f);
}

AudioClip ButtonClick() {
    AudioClip clip =
        Shaped(AudioClip::Tone("", Waveform::Sine, 1200, 0.035f, 0.6f), {0.001f, 0.01f, 0.5f, 0.02f});
    clip.Mix(Click(5, 9000), 0, 0.5f);
    return Finish(std::move(clip), sounds::ButtonClick, 0.45f);
}

using Recipe = AudioClip (*)();

// Holds functions, not clips: building the table makes no sound. The transparent comparison lets a
// string_view be looked up without making a string of it.
const std::map<std::string, Recipe, std::less<>>& Recipes() {
    static const std::map<std::string, Recipe, std::less<>> recipes = {
        {sounds::DigMove, DigMove},
        {sounds::DigSwing, DigSwing},
        {sounds::DigHit, DigHit},
        {sounds::HitStone, HitStone},
        {sounds::Land, Land},
        {sounds::Death, Death},
        {sounds::Revive, Revive},
        {sounds::BlockBreak, BlockBreak},
        {sounds::Crack, Crack},
        {sounds::Push, Push},
        {sounds::Bars, Bars},
        {sounds::SpikeHit, SpikeHit},
        {sounds::SpikeBreak, SpikeBreak},
        {sounds::Coin, Coin},
        {sounds::Gift, Gift},
        {sounds::DragonWake, DragonWake},
        {sounds::DragonFire, DragonFire},
        {sounds::ButtonClick, ButtonClick},
    };
    return recipes;
}

}  // namespace

std::shared_ptr<AudioClip> SoundEffect(std::string_view name) {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    const auto& recipes = Recipes();
    auto recipe = recipes.find(name);
    // An unknown name gives null and is not remembered.
    if (recipe == recipes.end()) return nullptr;
    auto clip = std::make_shared<AudioClip>(recipe->second());
    made.emplace(std::string(name), clip);
    return clip;
}

// Once a name is kept, make is not called for it again, even if a later caller passes a different
// one.
std::shared_ptr<AudioClip> KeptClip(std::string_view name, const std::function<AudioClip()>& make) {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> kept;
    if (auto it = kept.find(name); it != kept.end()) return it->second;
    auto clip = std::make_shared<AudioClip>(make());
    kept.emplace(std::string(name), clip);
    return clip;
}

void RegisterSoundEffects() {
    // A name added to sounds::All needs a recipe too, or a null clip would be registered under it.
    for (std::string_view name : sounds::All)
        engine::Resources::Register<AudioClip>(std::string(name), SoundEffect(name));
}

}  // namespace game
