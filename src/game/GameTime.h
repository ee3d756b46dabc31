#pragma once
// The game's hold on the engine's time scale and physics step: a pause switch and two slow-motion
// slots. Pausing leaves the physics step alone, so resuming brings back exactly the slowed state.

#include <array>
#include <optional>

#include "engine/core/Event.h"

namespace game {

// Slow-motion slots; the lower index wins.
enum class SlowMoPriority { Highest = 0, Game = 1, Count = 2 };

class GameTime {
public:
    static bool Paused();
    // Engine time scale below 1.
    static bool IsSlow();
    static float FixedDelta();
    // The engine's fixed time plus the offset set by SetFixedTime; EditorTime while no engine runs.
    static float FixedTime();
    static void SetFixedTime(float time);
    static inline float EditorTime = 0;

    static void Pause();
    static void Resume();
    static void Slow(float timeScale, SlowMoPriority priority);
    static float GetTimeScale(SlowMoPriority priority);
    static void NormalSpeed(SlowMoPriority priority);
    static void NormalSpeedAll();
    static void UpdateTimeScale();

    static engine::Event<>& OnPause();
    static engine::Event<>& OnResume();

    // Forgets the pause, the slots and the captured physics step; the next use captures the engine's
    // step again. For a new engine (tests).
    static void Reset();

private:
    static constexpr int SlotCount = static_cast<int>(SlowMoPriority::Count);
    struct State {
        bool paused = false;
        std::array<float, SlotCount> slowMos{1.0f, 1.0f};
        float originalFixedDelta = 0;
        float fixedTimeOffset = 0;
    };
    // Set up on first use: the slots at 1 and the engine's current physics step.
    static State& Get();
    static std::optional<State>& Storage();
};

}  // namespace game
