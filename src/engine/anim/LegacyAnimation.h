#pragma once
// Plays one named clip at a time on its object, without a state machine (birds, traps, scrubbed
// cutscene clips). Clip events call operations by name as in the Animator.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatedComponent.h"
#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimationWrapMode {
    Default,  // the clip's own loop flag: Loop or Once
    Once,     // plays to the end, keeps the last values and stops
    Loop,
    PingPong,      // forth and back; clip events do not fire
    ClampForever,  // holds the last values and counts as playing until Stop
};

class LegacyAnimation : public AnimatedComponent {
public:
    // Named after the clip unless a name is given; a clip of an existing name replaces it.
    void AddClip(ClipRef clip, std::string name = {});
    bool HasClip(std::string_view name) const;
    ClipRef GetClip(std::string_view name) const;

    // From the start. False (and a warning) for an unknown name.
    bool Play(std::string_view name);
    // The first clip added.
    bool Play();
    void Stop();
    bool IsPlaying() const { return playing; }
    bool IsPlaying(std::string_view name) const;
    // The clip playing or last played, empty before any.
    const std::string& CurrentClip() const;
    float Time() const { return static_cast<float>(time); }

    // Applies a clip at a time (wrapped by its own loop flag) without playing it or firing events.
    void Sample(std::string_view name, float time);

    float Speed = 1;
    AnimationWrapMode WrapMode = AnimationWrapMode::Default;
    // Plays the first clip when the component starts.
    bool PlayAutomatically = false;

    void Advance(float deltaTime) override;
    void OnStarted() override;

private:
    struct Entry {
        std::string name;
        ClipRef clip;
        ClipBinding binding;
    };
    int Find(std::string_view name) const;
    ClipBinding& Bound(int index);

    std::vector<Entry> clips;
    int current = -1;
    double time = 0;
    bool playing = false;
    bool fresh = false;
    unsigned serial = 0;  // bumped by Play and Stop, so an event that restarts the clip ends the old walk
};

}  // namespace engine
