/*
 * Answers time queries from the current engine's clock state, which Engine::Step updates, so frame
 * values hold still between updates. The realtime, steady and frame-elapsed readings consult a
 * clock at each call instead. The setters write to the same state, and the loop picks the change
 * up when it next reads it.
 */
#include "engine/loop/Time.h"

#include <chrono>
#include <cmath>

#include "engine/loop/Engine.h"

namespace engine {

namespace {
// Settings made with no engine current stay in the fallback; an engine built later starts with its
// own state.
TimeState& State() {
    static TimeState fallback;  // before any engine exists
    Engine* e = Engine::CurrentOrNull();
    return e ? e->Clock() : fallback;
}
}  // namespace

float Time::DeltaTime() {
    auto& t = State();
    return static_cast<float>(t.inPhysicsStep ? t.fixedDelta : t.deltaTime);
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(State().unscaledDelta);
}
float Time::GameTime() {
    return static_cast<float>(GameTimeDouble());
}
double Time::GameTimeDouble() {
    auto& t = State();
    return t.inPhysicsStep ? t.fixedTime : t.gameTime;
}
float Time::UnscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
double Time::RealtimeSinceStartup() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetBackend().RealTime() - e->Clock().startReal : 0.0;
}
double Time::SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
bool Time::Deterministic() {
    return State().deterministic;
}
double Time::FrameElapsedMilliseconds() {
    // Step stamps stepStartedAt from this same steady clock; the two must match for the difference
    // to mean anything.
    return (SteadySeconds() - State().stepStartedAt) * 1000.0;
}
float Time::FixedDeltaTime() {
    return static_cast<float>(State().fixedDelta);
}
void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0)) return;
    // A float step such as 1/60 or 0.1/60 stands for an exact fraction of a second; keep the exact
    // value so that step counts do not drift from float rounding.
    double perSecond = 1.0 / seconds;
    double whole = std::round(perSecond);
    // 0.02f gives about 50 steps a second, within the tolerance of 0.05, and becomes exactly 1.0 /
    // 50; 0.03f gives 33.33, too far from 33, and is kept.
    State().fixedDelta = (whole >= 1 && std::fabs(perSecond - whole) < 1e-3 * whole) ? 1.0 / whole : seconds;
}
float Time::FixedTime() {
    return static_cast<float>(State().fixedTime);
}
float Time::TimeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float scale) {
    State().timeScale = scale < 0 ? 0 : scale;
}
float Time::MaximumDeltaTime() {
    return static_cast<float>(State().maximumDelta);
}
long long Time::FrameCount() {
    return State().frameCount;
}
long long Time::PhysicsStepCount() {
    return State().physicsSteps;
}
bool Time::InPhysicsStep() {
    return State().inPhysicsStep;
}

}  // namespace engine
