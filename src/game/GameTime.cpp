/*
 * Keeps the pause and the slow-motion slots in one shared state and derives the engine's time
 * scale and physics step from it. The setters change the state and then call UpdateTimeScale, so a
 * slot set during a pause is stored and takes effect on Resume.
 */
#include "game/GameTime.h"

#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"

namespace game {

using engine::Time;

std::optional<GameTime::State>& GameTime::Storage() {
    static std::optional<State> state;
    return state;
}

GameTime::State& GameTime::Get() {
    auto& s = Storage();
    if (!s) {
        s.emplace();
        // Has to be read before a slot changes the engine's step, since the slowed steps are
        // computed from it.
        s->originalFixedDelta = Time::FixedDeltaTime();
    }
    return *s;
}

void GameTime::Reset() {
    Storage().reset();
}

bool GameTime::Paused() {
    return Get().paused;
}
bool GameTime::IsSlow() {
    return Time::TimeScale() < 1.0f;
}
float GameTime::FixedDelta() {
    return Time::FixedDeltaTime();
}

float GameTime::FixedTime() {
    if (!engine::Engine::CurrentOrNull()) return EditorTime;
    return Time::FixedTime() + Get().fixedTimeOffset;
}

void GameTime::SetFixedTime(float time) {
    // At engine time 30, setting 5 stores -25; two seconds later FixedTime gives 7.
    Get().fixedTimeOffset = time - Time::FixedTime();
}

engine::Event<>& GameTime::OnPause() {
    static engine::Event<> event;
    return event;
}

engine::Event<>& GameTime::OnResume() {
    static engine::Event<> event;
    return event;
}

void GameTime::Pause() {
    auto& s = Get();
    if (s.paused) return;
    s.paused = true;
    // The scale changes before the event, so listeners already see the engine stopped.
    UpdateTimeScale();
    OnPause().Invoke();
}

void GameTime::Resume() {
    auto& s = Get();
    if (!s.paused) return;
    s.paused = false;
    UpdateTimeScale();
    OnResume().Invoke();
}

void GameTime::Slow(float timeScale, SlowMoPriority priority) {
    int slot = static_cast<int>(priority);
    if (slot < 0 || slot >= SlotCount) return;
    Get().slowMos[slot] = timeScale;
    UpdateTimeScale();
}

float GameTime::GetTimeScale(SlowMoPriority priority) {
    int slot = static_cast<int>(priority);
    return slot >= 0 && slot < SlotCount ? Get().slowMos[slot] : 1.0f;
}

void GameTime::NormalSpeed(SlowMoPriority priority) {
    Slow(1.0f, priority);
}

void GameTime::NormalSpeedAll() {
    Get().slowMos.fill(1.0f);
    UpdateTimeScale();
}

void GameTime::UpdateTimeScale() {
    auto& s = Get();
    if (s.paused) {
        Time::SetTimeScale(0);
        return;
    }
    // The first slot that is not 1 wins, and slots do not multiply: with Highest at 0.5 and Game
    // at 0.2 the scale is 0.5, and a step of 0.02 becomes 0.01. Scaling both keeps the number of
    // physics steps per real second.
    for (float value : s.slowMos) {
        if (value != 1.0f) {
            Time::SetFixedDeltaTime(value * s.originalFixedDelta);
            Time::SetTimeScale(value);
            return;
        }
    }
    Time::SetFixedDeltaTime(s.originalFixedDelta);
    Time::SetTimeScale(1.0f);
}

}  // namespace game
