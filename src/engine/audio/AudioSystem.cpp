/*
 * Registers the sources and moves the sounding ones on, either by real time in OnFrameStart or by
 * the frames requested through Mix. Both go through Advance, which has each listed source render
 * itself and then drops those that ended. A source enters that list through StartedSounding, so
 * one that skips the call is never moved on.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"

namespace engine {

AudioSystem::AudioSystem(bool recordParameters) {
    mixer.SetRecording(recordParameters);
}

AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources) {
        // A source may outlive the system; without this its destructor would call Unregister on a
        // destroyed object.
        s->system = nullptr;
        s->sounding = false;
    }
}

AudioSystem& AudioSystem::Install(Engine& engine) {
    if (auto* existing = engine.GetSystem<AudioSystem>()) return *existing;
    return *engine.AddSystem(std::make_unique<AudioSystem>(engine.GetBackend().IsHeadless()));
}

AudioSystem* AudioSystem::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::Register(AudioSource* source) {
    source->system = this;
    source->joined = nextJoin++;
    sources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
    if (source->sounding) std::erase(sounding, source);
    source->sounding = false;
    source->system = nullptr;
}

void AudioSystem::StartedSounding(AudioSource* source) {
    if (source->sounding) return;
    source->sounding = true;
    // Placed by registration number, not by the time it began to play.
    auto later =
        std::upper_bound(sounding.begin(), sounding.end(), source,
                         [](const AudioSource* a, const AudioSource* b) { return a->joined < b->joined; });
    sounding.insert(later, source);
}

void AudioSystem::OnFrameStart() {
    if (drivenByMix) return;
    sampleCarry += static_cast<double>(Time::UnscaledDeltaTime()) * OutputRate;
    double whole = std::floor(sampleCarry);
    // The fraction is carried over so that no time is lost: 306.25 samples per frame play as 306
    // three times, then 307.
    sampleCarry -= whole;
    Advance(nullptr, static_cast<int>(whole));
}

void AudioSystem::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    // Sources add to the buffer, so it must start at zero.
    std::fill(out, out + static_cast<size_t>(frames) * OutputChannels, 0.0f);
    Advance(out, frames);
    // Limits the finished sum, so that loud sources can still cancel each other out before it.
    for (float* p = out; p != out + static_cast<size_t>(frames) * OutputChannels; ++p)
        *p = std::clamp(*p, -1.0f, 1.0f);
}

void AudioSystem::Advance(float* out, int frames) {
    if (frames <= 0) return;
    // Those that fell silent leave the list.
    size_t kept = 0;
    for (AudioSource* s : sounding) {
        s->Render(out, frames, mixer);
        s->sounding = s->playing || !s->oneShots.empty();
        // Compacts the list in place: kept never overtakes the element being read, and the order
        // is preserved.
        if (s->sounding) sounding[kept++] = s;
    }
    sounding.resize(kept);
}

}  // namespace engine
