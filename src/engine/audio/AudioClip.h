#pragma once
// A named sound: mono float samples at 44100 Hz, in -1..1. The game has no sound files, so clips are
// synthesized at start from a few building blocks, for example a coin:
//
//   auto coin = AudioClip::Tone("Coin", Waveform::Square, 988, 0.08f, 0.3f);
//   coin.Append(AudioClip::Tone("", Waveform::Square, 1319, 0.25f, 0.3f));
//   coin.ApplyEnvelope({0.002f, 0.05f, 0.6f, 0.2f});
//
// Lengths are capped at MaxSeconds; a negative or NaN length gives an empty clip.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw };

// Attack, decay and release in seconds, sustain as a level 0..1. The release ends the clip.
struct Envelope {
    float Attack = 0.005f;
    float Decay = 0.0f;
    float Sustain = 1.0f;
    float Release = 0.02f;
};

class AudioClip {
public:
    static constexpr int SampleRate = 44100;
    static constexpr float MaxSeconds = 120.0f;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> samples);

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::vector<float>& Samples() const { return samples; }
    int SampleCount() const { return static_cast<int>(samples.size()); }
    float Length() const { return static_cast<float>(samples.size()) / SampleRate; }
    float Peak() const;
    // Linear interpolation between samples; 0 outside the clip. With wrap the sample after the last
    // is the first (for loops).
    float SampleAt(double position, bool wrap = false) const;

    // Building blocks.
    static AudioClip Silence(std::string name, float seconds);
    static AudioClip Tone(std::string name, Waveform wave, float frequency, float seconds,
                          float amplitude = 0.5f);
    // The pitch glides exponentially from startFrequency to endFrequency (a falling "pew", a rising chirp).
    static AudioClip Sweep(std::string name, Waveform wave, float startFrequency, float endFrequency,
                           float seconds, float amplitude = 0.5f);
    // White noise from its own generator (never the game's), the same for the same seed.
    static AudioClip Noise(std::string name, float seconds, float amplitude = 0.5f, uint32_t seed = 1);

    // Shaping, in place and chainable.
    AudioClip& ApplyEnvelope(const Envelope& envelope);
    // One-pole low-pass: dulls noise into thuds and rumbles.
    AudioClip& LowPass(float cutoffHz);
    AudioClip& Gain(float factor);
    // Scales the clip so its loudest sample is peak (a silent clip stays silent).
    AudioClip& Normalize(float peak = 0.9f);
    // Adds other on top, starting at atSeconds; the clip grows when other reaches past its end.
    AudioClip& Mix(const AudioClip& other, float atSeconds = 0.0f, float gain = 1.0f);
    AudioClip& Append(const AudioClip& other);

private:
    static int SamplesFor(float seconds);
    AudioClip& MixAt(const AudioClip& other, size_t offset, float gain);

    std::string name;
    std::vector<float> samples;
};

}  // namespace engine
