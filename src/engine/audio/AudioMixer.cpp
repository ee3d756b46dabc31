/*
 * Keeps a fixed table of named parameters and works out the volume and pitch of a group from it on
 * request. SetFloat finds a parameter by name, clamps the value and records it; the group queries
 * read the table by index. Nothing derived is cached, so the next query after a change already
 * sees it.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A long headless run would otherwise grow the history without end; keep the recent half.
constexpr size_t HistoryLimit = 1 << 16;
// Gives ParameterHistory something to return a reference to when the name is unknown.
const std::vector<float> NoHistory;
}  // namespace

// The rows must stay in the order of the Index enum, because the group queries use it as the
// position in this table. A row holds name, default, minimum, maximum, current value and history.
AudioMixer::AudioMixer()
    : parameters{{
          {"worldVolume", 0.0f, SilentDb, MaxDb, 0.0f, {}},
          {"musicVolume", 0.0f, SilentDb, MaxDb, 0.0f, {}},
          {"uisfxVolume", 0.0f, SilentDb, MaxDb, 0.0f, {}},
          {"worldPitch", 1.0f, 0.01f, 10.0f, 1.0f, {}},
          {"duckSlowMoVolume", 0.0f, SilentDb, MaxDb, 0.0f, {}},
      }} {}

const AudioMixer::Parameter* AudioMixer::Find(std::string_view name) const {
    for (const auto& p : parameters) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    // Find is const for GetFloat's sake; casting that away is valid here because SetFloat itself
    // runs on a non-const mixer.
    auto* p = const_cast<Parameter*>(Find(name));
    if (!p || !std::isfinite(value)) return false;
    p->value = std::clamp(value, p->minimum, p->maximum);
    if (recording) {
        // At 65536 entries the oldest 32768 go in one move, so the cost of shifting is paid
        // rarely. What is recorded is the clamped value, not the one passed in.
        if (p->history.size() >= HistoryLimit)
            p->history.erase(p->history.begin(), p->history.begin() + HistoryLimit / 2);
        p->history.push_back(p->value);
    }
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const Parameter* p = Find(name);
    if (!p) return false;
    value = p->value;
    return true;
}

// Writes the values directly instead of through SetFloat, so a reset adds no entry to the history.
void AudioMixer::ResetParameters() {
    for (auto& p : parameters)
        p.value = p.defaultValue;
}

const std::vector<float>& AudioMixer::ParameterHistory(std::string_view name) const {
    const Parameter* p = Find(name);
    return p ? p->history : NoHistory;
}

void AudioMixer::ClearHistory() {
    for (auto& p : parameters)
        p.history.clear();
}

std::optional<AudioGroup> AudioMixer::FindGroup(std::string_view name) {
    // Relies on the enum values running from 0 to GroupCount - 1 without gaps.
    for (int i = 0; i < GroupCount; ++i) {
        auto group = static_cast<AudioGroup>(i);
        if (GroupName(group) == name) return group;
    }
    return std::nullopt;
}

std::string_view AudioMixer::GroupName(AudioGroup group) {
    switch (group) {
        case AudioGroup::Master:
            return "Master";
        case AudioGroup::World:
            return "World";
        case AudioGroup::Music:
            return "Music";
        case AudioGroup::UI:
            return "UI";
    }
    return "";
}

float AudioMixer::GroupVolumeDb(AudioGroup group) const {
    switch (group) {
        case AudioGroup::Master:
            return 0.0f;
        case AudioGroup::World:
            // Adding decibels multiplies the gains: -6 and -12 give -18 dB. The sum can fall below
            // the silent level, so it is held there.
            return std::max(SilentDb, parameters[WorldVolume].value + parameters[DuckSlowMoVolume].value);
        case AudioGroup::Music:
            return parameters[MusicVolume].value;
        case AudioGroup::UI:
            return parameters[UisfxVolume].value;
    }
    return SilentDb;
}

float AudioMixer::GroupGain(AudioGroup group) const {
    float gain = DbToLinear(GroupVolumeDb(group));
    return group == AudioGroup::Master ? gain : gain * DbToLinear(GroupVolumeDb(AudioGroup::Master));
}

float AudioMixer::GroupPitch(AudioGroup group) const {
    return group == AudioGroup::World ? parameters[WorldPitch].value : 1.0f;
}

float AudioMixer::DbToLinear(float db) {
    // Also catches NaN. Above the limit, 20 dB gives a factor of 10 and -20 dB gives 0.1.
    if (!(db > SilentDb)) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

}  // namespace engine
