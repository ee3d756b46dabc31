#pragma once
// The game's one mixer: four groups and the parameters the game drives by name.
//   Master: 0 dB, the parent of the others.
//   World:  "worldVolume" + "duckSlowMoVolume" (dB), pitch "worldPitch".
//   Music:  "musicVolume" (dB).
//   UI:     "uisfxVolume" (dB).
// Volumes are clamped to -80..20 dB (-80 is silence), the pitch to 0.01..10.
// Every value set can be recorded, in order, so headless tests can follow a fade.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class AudioGroup { Master, World, Music, UI };

class AudioMixer {
public:
    static constexpr float SilentDb = -80.0f;
    static constexpr float MaxDb = 20.0f;
    static constexpr int GroupCount = 4;

    AudioMixer();

    // False for a name the mixer does not expose, or a value that is not a finite number.
    bool SetFloat(std::string_view name, float value);
    // False (value untouched) for a name the mixer does not expose.
    bool GetFloat(std::string_view name, float& value) const;
    // Every parameter back to its default (0 dB, pitch 1); the history is kept.
    void ResetParameters();

    // The values set for a parameter, oldest first (the most recent ones when it grew long).
    // Empty for a name the mixer does not expose.
    const std::vector<float>& ParameterHistory(std::string_view name) const;
    void ClearHistory();
    bool Recording() const { return recording; }
    void SetRecording(bool value) { recording = value; }

    static std::optional<AudioGroup> FindGroup(std::string_view name);
    static std::string_view GroupName(AudioGroup group);
    // The group's own gain in dB, from the parameters (Master: 0).
    float GroupVolumeDb(AudioGroup group) const;
    // Linear factor for a sound routed to the group, the Master's gain included.
    float GroupGain(AudioGroup group) const;
    float GroupPitch(AudioGroup group) const;
    // -80 dB and below give exactly 0.
    static float DbToLinear(float db);

private:
    struct Parameter {
        std::string_view name;
        float defaultValue;
        float minimum;
        float maximum;
        float value;
        std::vector<float> history;
    };
    enum Index { WorldVolume, MusicVolume, UisfxVolume, WorldPitch, DuckSlowMoVolume, ParameterCount };

    const Parameter* Find(std::string_view name) const;

    std::array<Parameter, ParameterCount> parameters;
    bool recording = true;
};

}  // namespace engine
