/*
 * Runs a controller's state machine. Each layer has a current state and a play time; Advance
 * enters the state if needed, tries the transitions, moves the time on, then samples the clip and
 * fires its events. Parameters are kept as floats in the controller's order and feed transition
 * conditions and state speeds. Callbacks and events may switch states, replace the controller or
 * disable the animator, so generation counts rebinds and each layer's serial counts switches; both
 * are compared after a callback before work on the layer goes on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace engine {

namespace {
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "";
}
}  // namespace

void Animator::SetController(ControllerRef c) {
    controller = std::move(c);
    Rebind();
}

void Animator::Rebind() {
    // Tells any Advance or Notify still on the call stack that its layers are gone.
    ++generation;
    values.clear();
    layers.clear();
    if (!controller) return;
    for (const auto& p : controller->Parameters())
        values.push_back(p.DefaultValue);
    for (const auto& l : controller->Layers()) {
        Layer layer;
        int count = static_cast<int>(l.States.size());
        // An out-of-range default is pulled to the nearest state: 5 with three states becomes 2. A
        // layer without states gets -1, which Advance skips.
        layer.state = count > 0 ? std::clamp(l.DefaultState, 0, count - 1) : -1;
        // One empty binding per state, filled when that state is first sampled.
        layer.clips.resize(l.States.size());
        layers.push_back(std::move(layer));
    }
}

void Animator::OnActivated() {
    AnimatedComponent::OnActivated();
    // The reset waits for the next activation, so parameters set while inactive are lost unless
    // KeepStateOnDisable is set.
    if (resetOnActivate && !KeepStateOnDisable) Rebind();
    resetOnActivate = false;
}

void Animator::OnDeactivated() {
    AnimatedComponent::OnDeactivated();
    resetOnActivate = true;
}

// Parameters.

int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* use) const {
    // A parameter of another type counts as missing. The result is then -1, which setters ignore
    // and getters turn into false or 0, with one warning per use and name.
    int index = controller ? controller->FindParameter(name) : -1;
    if (index >= 0 && controller->Parameters()[index].Type == type) return index;
    std::string key = std::string(use) + ":" + std::string(name);
    if (warnedNames.insert(key).second) {
        Log::Warning("Animator on '" + Owner().Name() + "' has no " + TypeName(type) + " parameter '" +
                         std::string(name) + "'",
                     &Owner());
    }
    return -1;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller && controller->FindParameter(name) >= 0;
}

void Animator::SetTrigger(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Trigger, "trigger");
    // Stays set until a transition that tests it is taken, ResetTrigger clears it or a rebind
    // restores the default.
    if (i >= 0) values[i] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Trigger, "trigger");
    if (i >= 0) values[i] = 0;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Trigger, "trigger");
    return i >= 0 && values[i] != 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    int i = Parameter(name, AnimatorParameterType::Bool, "bool");
    if (i >= 0) values[i] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool, "bool");
    return i >= 0 && values[i] != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    int i = Parameter(name, AnimatorParameterType::Float, "float");
    if (i >= 0) values[i] = value;
}
float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Float, "float");
    return i >= 0 ? values[i] : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    int i = Parameter(name, AnimatorParameterType::Int, "int");
    if (i >= 0) values[i] = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Int, "int");
    return i >= 0 ? static_cast<int>(values[i]) : 0;
}

// States.

const AnimatorState* Animator::CurrentState(int layer) const {
    if (!controller || layer < 0 || layer >= LayerCount() || layers[layer].state < 0) return nullptr;
    return &controller->Layers()[layer].States[layers[layer].state];
}

double Animator::StateLength(const AnimatorState& s) const {
    // A state without a clip counts as one second long, so its normalized time equals its seconds.
    return s.Clip ? s.Clip->Length() : 1.0;
}

AnimatorStateInfo Animator::GetCurrentState(int layer) const {
    const AnimatorState* s = CurrentState(layer);
    if (!s) return {};
    double length = StateLength(*s);
    double t = layers[layer].time;
    // A state of zero length reports 1, as if already played through.
    return {s->Name, static_cast<float>(length > 0 ? t / length : 1.0), static_cast<float>(length),
            s->Clip && s->Clip->Loop()};
}

bool Animator::IsInState(std::string_view state, int layer) const {
    const AnimatorState* s = CurrentState(layer);
    return s && s->Name == state;
}

float Animator::NormalizedTime(int layer) const {
    return GetCurrentState(layer).NormalizedTime;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int index = controller ? controller->FindState(layer, state) : -1;
    if (index < 0) {
        std::string key = "state:" + std::to_string(layer) + ":" + std::string(state);
        if (warnedNames.insert(key).second) {
            Log::Warning("Animator on '" + Owner().Name() + "' has no state '" + std::string(state) +
                             "' on layer " + std::to_string(layer),
                         &Owner());
        }
        return;
    }
    const AnimatorState& s = controller->Layers()[layer].States[index];
    // Negative starts become 0; 0.5 in a clip of 2 seconds starts at 1 second.
    SwitchState(layer, index, std::max(0.0f, normalizedTime) * StateLength(s));
}

void Animator::PlayInFixedTime(std::string_view state, int layer, float seconds) {
    int index = controller ? controller->FindState(layer, state) : -1;
    // Play multiplies by the same length again: 0.5 seconds of a 2 second clip is passed as 0.25.
    // For an unknown state the 1.0 only fills in, and Play gives the warning.
    double length = index >= 0 ? StateLength(controller->Layers()[layer].States[index]) : 1.0;
    Play(state, layer, length > 0 ? static_cast<float>(seconds / length) : 0.0f);
}

bool Animator::StillMine(unsigned generationBefore) const {
    return generation == generationBefore && IsAlive() && IsActiveAndEnabled();
}

bool Animator::Notify(int layer, int state, bool entered) {
    unsigned gen = generation;
    // Copy the name: a callback may replace the controller that holds it.
    std::string name = controller->Layers()[layer].States[state].Name;
    // A snapshot, because a callback may add or remove components and upset a loop over the live
    // list. Ones added meanwhile are not told about this change.
    std::vector<Component*> list;
    for (const auto& c : Owner().Components())
        list.push_back(c.get());
    for (Component* c : list) {
        if (!c->IsAlive() || !c->Enabled()) continue;
        if (entered) {
            c->OnAnimatorStateEntered(*this, name, layer);
        } else {
            c->OnAnimatorStateExited(*this, name, layer);
        }
        // False tells the caller that the layers may have been rebuilt or the animator stopped, so
        // it must not go on.
        if (!StillMine(gen)) return false;
    }
    return true;
}

bool Animator::SwitchState(int layer, int state, double time) {
    Layer& l = layers[layer];
    int from = l.state;
    bool running = l.entered;
    // The new state is in place before any callback runs, so an exit callback that asks for the
    // current state already sees the new one.
    l.state = state;
    l.time = time;
    l.fresh = true;
    l.entered = false;
    // A callback that calls Play on this layer raises the serial again; the outer switch then sees
    // the difference and gives way to the inner one.
    unsigned serial = ++l.serial;
    if (!running) return true;  // not started yet: the first step enters it
    // Reads layers afresh, and only if Notify succeeded, because a rebind in the callback would
    // leave the reference l dangling.
    if (!Notify(layer, from, false) || layers[layer].serial != serial) return false;
    // Set before the enter callback, so that a Play made inside it sends this state its exit.
    layers[layer].entered = true;
    return Notify(layer, state, true) && layers[layer].serial == serial;
}

// Transitions.

bool Animator::ExitTimeReached(int layer, float exitTime) const {
    // Needs a layer with a valid state, which Advance ensures by skipping layers at -1.
    const AnimatorState* s = CurrentState(layer);
    double length = StateLength(*s);
    double nt = length > 0 ? layers[layer].time / length : 1.0;
    // A looping state with an exit time inside one cycle may leave at that point of any cycle.
    if (s->Clip && s->Clip->Loop() && exitTime < 1) return nt - std::floor(nt) >= exitTime;
    // From 1 upwards whole cycles count: with an exit time of 2, a looping state must play through
    // twice. Below 1, a loop at 2.8 passes an exit time of 0.75 because its fraction is 0.8.
    return nt >= exitTime;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold, so a transition without any is always ready here.
    for (const auto& c : t.Conditions) {
        float v = values[c.Parameter];
        bool ok = false;
        switch (c.Mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > c.Threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.Threshold;
                break;
            case ConditionMode::Equals:
                // Both sides are truncated to whole numbers, so 2.9 equals 2.
                ok = static_cast<int>(v) == static_cast<int>(c.Threshold);
                break;
            case ConditionMode::NotEqual:
                ok = static_cast<int>(v) != static_cast<int>(c.Threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::TryTransition(int layer) {
    int current = layers[layer].state;
    // List order is priority: the first transition that passes is taken, and at most one per layer
    // in a step.
    for (const auto& t : controller->Layers()[layer].Transitions) {
        if (t.From != AnimatorTransition::AnyState && t.From != current) continue;
        // Without this, an any-state transition whose condition stays true would restart its own
        // target on every step.
        if (t.From == AnimatorTransition::AnyState && t.To == current && !t.CanTransitionToSelf) continue;
        if (t.HasExitTime && !ExitTimeReached(layer, t.ExitTime)) continue;
        if (!ConditionsHold(t)) continue;
        for (const auto& c : t.Conditions) {
            // Only the triggers of the transition taken are used up, and before the switch, so one
            // set again by a callback survives.
            if (controller->Parameters()[c.Parameter].Type == AnimatorParameterType::Trigger)
                values[c.Parameter] = 0;
        }
        SwitchState(layer, t.To, 0);
        return true;
    }
    return false;
}

// Stepping.

void Animator::SampleAndFire(int layer, double from, double to) {
    Layer& l = layers[layer];
    const AnimatorState& s = controller->Layers()[layer].States[l.state];
    // The first step in a state includes its start time, so an event at 0 fires. Later steps leave
    // out their start, because the step before already covered it.
    bool includeFrom = l.fresh;
    l.fresh = false;
    ClipRef clip = s.Clip;  // kept alive even if a callback swaps the controller
    if (!clip) return;
    ClipBinding& binding = l.clips[l.state];
    if (!binding.Clip()) binding = ClipBinding(clip, Owner());
    // Sampled before the events, so their receivers find the object in its new pose.
    binding.Sample(clip->LocalTime(to));
    // The event loop stops as soon as a receiver rebinds, stops the animator or switches this
    // layer's state.
    unsigned gen = generation, serial = l.serial;
    clip->ForEachEvent(from, to, includeFrom, clip->Loop(), [&](const AnimationEvent& e) {
        clip->SendEvent(e, Owner());
        return StillMine(gen) && layers[layer].serial == serial;
    });
}

void Animator::Advance(float deltaTime) {
    if (!controller) return;
    unsigned gen = generation;
    for (int i = 0; i < LayerCount(); ++i) {
        if (layers[i].state < 0) continue;
        if (!layers[i].entered) {
            layers[i].entered = true;
            if (!Notify(i, layers[i].state, true)) return;
        }
        // Without a transition no callback has run, so the check is needed only after one.
        if (TryTransition(i) && !StillMine(gen)) return;
        // Looked up after the transition, so a newly entered state already plays for this step's
        // time.
        const AnimatorState& s = controller->Layers()[i].States[layers[i].state];
        double speed = s.Speed * Speed * (s.SpeedParameter >= 0 ? values[s.SpeedParameter] : 1.0f);
        double from = layers[i].time;
        // A negative speed plays backwards and stops at 0; ForEachEvent fires nothing while time
        // runs back.
        double to = std::max(0.0, from + deltaTime * speed);
        // Stored before the events fire, so a Play inside one sets its own time without being
        // overwritten.
        layers[i].time = to;
        SampleAndFire(i, from, to);
        if (!StillMine(gen)) return;
    }
}

}  // namespace engine
