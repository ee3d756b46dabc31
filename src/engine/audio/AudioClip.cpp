/*
 * Builds mono clips from waveforms or noise and shapes them in place. The factories turn seconds
 * into a sample count with SamplesFor, fill a buffer and hand it to the constructor, which
 * enforces the length cap. The shaping methods rewrite that same buffer and return the clip, so
 * the order of a chain matters: an envelope applied before Append leaves the appended part
 * unshaped. Mix and Append both end in MixAt, the one place where a clip grows.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double Pi = 3.14159265358979323846;

// phase in cycles, 0..1
float Wave(Waveform wave, double phase) {
    // Just the fraction of the phase counts, so 2.25 and -0.75 both read as 0.25.
    double p = phase - std::floor(phase);
    switch (wave) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(2 * Pi * p));
        case Waveform::Square:
            return p < 0.5 ? 1.0f : -1.0f;
        case Waveform::Triangle:
            // Rises from -1 at phase 0 to 1 at 0.5 and falls back after it: phase 0.75 gives 3 - 3
            // = 0.
            return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Waveform::Saw:
            return static_cast<float>(2 * p - 1);
    }
    return 0.0f;
}

float Finite(float value, float fallback = 0.0f) {
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

AudioClip::AudioClip(std::string name_, std::vector<float> samples_)
    : name(std::move(name_)), samples(std::move(samples_)) {
    if (this->samples.size() > static_cast<size_t>(SamplesFor(MaxSeconds)))
        this->samples.resize(SamplesFor(MaxSeconds));
}

int AudioClip::SamplesFor(float seconds) {
    // Written as a negation so that NaN, which fails every comparison, also ends here.
    if (!(seconds > 0)) return 0;
    // The cap comes before the multiplication, so the result is at most 120 * 44100 = 5292000 and
    // fits an int.
    return static_cast<int>(std::lround(std::min(seconds, MaxSeconds) * SampleRate));
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

float AudioClip::SampleAt(double position, bool wrap) const {
    const size_t n = samples.size();
    // The position counts in samples. The negated test also turns NaN away, so the cast below gets
    // a value inside the clip.
    if (n == 0 || !(position >= 0) || position >= static_cast<double>(n)) return 0.0f;
    size_t i = static_cast<size_t>(position);
    float frac = static_cast<float>(position - static_cast<double>(i));
    float a = samples[i];
    // Without wrap the last sample fades towards 0: half a sample past it gives half its value.
    float b = i + 1 < n ? samples[i + 1] : (wrap ? samples[0] : 0.0f);
    return a + (b - a) * frac;
}

AudioClip AudioClip::Silence(std::string name, float seconds) {
    return AudioClip(std::move(name), std::vector<float>(SamplesFor(seconds), 0.0f));
}

AudioClip AudioClip::Tone(std::string name, Waveform wave, float frequency, float seconds, float amplitude) {
    return Sweep(std::move(name), wave, frequency, frequency, seconds, amplitude);
}

AudioClip AudioClip::Sweep(std::string name, Waveform wave, float startFrequency, float endFrequency,
                           float seconds, float amplitude) {
    int n = SamplesFor(seconds);
    std::vector<float> out(n);
    double f0 = std::max(0.0, static_cast<double>(Finite(startFrequency)));
    double f1 = std::max(0.0, static_cast<double>(Finite(endFrequency)));
    float a = Finite(amplitude);
    // Exponential glide needs two positive ends; otherwise glide linearly.
    bool exponential = f0 > 0 && f1 > 0 && f0 != f1;
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
        // Equal steps in time multiply the frequency by equal factors: halfway from 880 to 220 Hz
        // this gives 440, where the linear glide gives 550.
        double f = exponential ? f0 * std::pow(f1 / f0, t) : f0 + (f1 - f0) * t;
        out[i] = a * Wave(wave, phase);
        // Summing the phase step by step keeps the wave continuous while the frequency changes;
        // wrapping it keeps the number small and precise over a long clip.
        phase += f / SampleRate;
        phase -= std::floor(phase);
    }
    return AudioClip(std::move(name), std::move(out));
}

AudioClip AudioClip::Noise(std::string name, float seconds, float amplitude, uint32_t seed) {
    int n = SamplesFor(seconds);
    std::vector<float> out(n);
    uint32_t state = seed ? seed : 0x9E3779B9u;  // xorshift must not start at 0
    float a = Finite(amplitude);
    for (int i = 0; i < n; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        out[i] = a * (static_cast<float>(state) / 4294967295.0f * 2.0f - 1.0f);
    }
    return AudioClip(std::move(name), std::move(out));
}

AudioClip& AudioClip::ApplyEnvelope(const Envelope& e) {
    const double n = static_cast<double>(samples.size());
    const double attack = std::max(0.0f, Finite(e.Attack)) * SampleRate;
    const double decay = std::max(0.0f, Finite(e.Decay)) * SampleRate;
    // Capped at the clip's length, so a release longer than the clip starts at sample 0.
    const double release = std::min(n, std::max(0.0f, Finite(e.Release)) * static_cast<double>(SampleRate));
    const double sustain = std::clamp(Finite(e.Sustain, 1.0f), 0.0f, 1.0f);
    const double releaseStart = n - release;
    for (size_t i = 0; i < samples.size(); ++i) {
        double t = static_cast<double>(i);
        double level;
        if (t < attack) {
            // An attack of 0 never gets here, so nothing is divided by zero; the decay branch is
            // guarded the same way.
            level = t / attack;
        } else if (t < attack + decay) {
            // Falls from 1 to the sustain level: with sustain 0.6, halfway through the decay is
            // 0.8.
            level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
        } else {
            level = sustain;
        }
        // The release scales whatever level the other stages gave and reaches 0 on the last
        // sample. With n = 100 and release = 11 the factor is 10 / 10 at sample 89 and 0 at sample
        // 99.
        if (t >= releaseStart && release > 0) level *= (n - 1 - t) / std::max(1.0, release - 1);
        samples[i] *= static_cast<float>(std::clamp(level, 0.0, 1.0));
    }
    return *this;
}

AudioClip& AudioClip::LowPass(float cutoffHz) {
    float cutoff = Finite(cutoffHz);
    // An infinite cutoff became 0 in Finite, so it silences the clip too instead of leaving it
    // unfiltered.
    if (!(cutoff > 0)) {
        std::fill(samples.begin(), samples.end(), 0.0f);
        return *this;
    }
    double rc = 1.0 / (2 * Pi * cutoff);
    double dt = 1.0 / SampleRate;
    // The share of the gap to the input closed per sample, between 0 and 1: about 0.125 for 1000
    // Hz. A lower cutoff makes it smaller and the result duller.
    float alpha = static_cast<float>(dt / (rc + dt));
    float y = 0;
    for (float& s : samples) {
        y += alpha * (s - y);
        s = y;
    }
    return *this;
}

AudioClip& AudioClip::Gain(float factor) {
    float g = Finite(factor);
    for (float& s : samples)
        s *= g;
    return *this;
}

AudioClip& AudioClip::Normalize(float peak) {
    float current = Peak();
    if (current > 0) Gain(Finite(peak) / current);
    return *this;
}

AudioClip& AudioClip::Mix(const AudioClip& other, float atSeconds, float gain) {
    return MixAt(other, static_cast<size_t>(SamplesFor(atSeconds)), gain);
}

AudioClip& AudioClip::Append(const AudioClip& other) {
    return MixAt(other, samples.size(), 1.0f);
}

AudioClip& AudioClip::MixAt(const AudioClip& other, size_t offset, float gain) {
    if (&other == this) {
        // Mixing a clip into itself needs a copy: the loop below would read samples it had already
        // changed.
        AudioClip copy = other;
        return MixAt(copy, offset, gain);
    }
    size_t limit = static_cast<size_t>(SamplesFor(MaxSeconds));
    // Whatever would reach past the length cap is dropped.
    size_t end = std::min(offset + other.samples.size(), limit);
    if (offset >= end) return *this;
    if (end > samples.size()) samples.resize(end, 0.0f);
    float g = Finite(gain);
    for (size_t i = offset; i < end; ++i)
        samples[i] += g * other.samples[i - offset];
    return *this;
}

}  // namespace engine
