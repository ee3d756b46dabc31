/*
 * Builds the state machine data that animators run, and looks up its parameters and states by
 * name. The builder fills one controller in place, but keeps transitions and default states as
 * names in side lists until Done turns them into indices, so a transition may mention states
 * declared later. Call order matters: states and transitions go to the layer added last,
 * conditions and timing to the transition added last. Names that cannot be resolved are logged and
 * passed over, so Done still returns a controller.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// With duplicate names the first one declared wins; -1 means not found.
int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].Name == n) return static_cast<int>(i);
    }
    return -1;
}

// An out-of-range layer gives -1 like an unknown name, so callers need one test. The search stays
// inside one layer, so two layers may use the same state name.
int AnimatorController::FindState(int layer, std::string_view n) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[layer].States;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].Name == n) return static_cast<int>(i);
    }
    return -1;
}

AnimatorController::Builder::Builder(std::string name) : controller(std::make_shared<AnimatorController>()) {
    controller->name = std::move(name);
    controller->layers.push_back({"Base Layer", {}, {}, 0});
    // defaultStates runs parallel to the controller's layers: a push to one needs a push to the
    // other, since Done reads both with the same index.
    defaultStates.emplace_back();
}

AnimatorController::Builder& AnimatorController::Builder::Trigger(std::string n) {
    controller->parameters.push_back({std::move(n), AnimatorParameterType::Trigger, 0});
    return *this;
}
AnimatorController::Builder& AnimatorController::Builder::Bool(std::string n, bool value) {
    controller->parameters.push_back({std::move(n), AnimatorParameterType::Bool, value ? 1.0f : 0.0f});
    return *this;
}
AnimatorController::Builder& AnimatorController::Builder::Float(std::string n, float value) {
    controller->parameters.push_back({std::move(n), AnimatorParameterType::Float, value});
    return *this;
}
AnimatorController::Builder& AnimatorController::Builder::Int(std::string n, int value) {
    // Parameters of every type share one float field, which holds whole numbers exactly up to
    // 16777216.
    controller->parameters.push_back({std::move(n), AnimatorParameterType::Int, static_cast<float>(value)});
    return *this;
}

AnimatorLayer& AnimatorController::Builder::CurrentLayer() {
    return controller->layers.back();
}

AnimatorController::Builder& AnimatorController::Builder::Layer(std::string n) {
    controller->layers.push_back({std::move(n), {}, {}, 0});
    defaultStates.emplace_back();
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::State(std::string n, ClipRef clip, float speed) {
    CurrentLayer().States.push_back({std::move(n), std::move(clip), speed, -1});
    return *this;
}

// Looked up at once, unlike the names in transitions, so the float must already be declared. On
// failure the state keeps its plain speed.
AnimatorController::Builder& AnimatorController::Builder::SpeedParameter(std::string parameter) {
    int p = controller->FindParameter(parameter);
    if (CurrentLayer().States.empty() || p < 0 ||
        controller->parameters[p].Type != AnimatorParameterType::Float) {
        Log::Error("Animator controller '" + controller->name + "': no float parameter '" + parameter +
                   "' for a state's speed");
        return *this;
    }
    CurrentLayer().States.back().SpeedParameter = p;
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::DefaultState(std::string n) {
    // Only the name is stored, so this may come before the state it names; a second call on the
    // same layer replaces the first.
    defaultStates.back() = std::move(n);
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Transition(std::string from, std::string to) {
    // The layer index is fixed here: 0 before any Layer call, 1 after the first. Done searches
    // both state names in that layer only.
    PendingTransition t{
        static_cast<int>(controller->layers.size()) - 1, std::move(from), std::move(to), {}, {}};
    transitions.push_back(std::move(t));
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::AnyState(std::string to, bool toSelf) {
    Transition("", std::move(to));
    transitions.back().Timing.CanTransitionToSelf = toSelf;
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Condition(std::string parameter, ConditionMode mode,
                                                                    float threshold) {
    if (transitions.empty()) {
        Log::Error("Animator controller '" + controller->name + "': condition on '" + parameter +
                   "' before any transition");
        return *this;
    }
    transitions.back().Conditions.push_back({std::move(parameter), mode, threshold});
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::If(std::string p) {
    return Condition(std::move(p), ConditionMode::If, 0);
}
AnimatorController::Builder& AnimatorController::Builder::IfNot(std::string p) {
    return Condition(std::move(p), ConditionMode::IfNot, 0);
}
AnimatorController::Builder& AnimatorController::Builder::Greater(std::string p, float v) {
    return Condition(std::move(p), ConditionMode::Greater, v);
}
AnimatorController::Builder& AnimatorController::Builder::Less(std::string p, float v) {
    return Condition(std::move(p), ConditionMode::Less, v);
}
AnimatorController::Builder& AnimatorController::Builder::Equals(std::string p, int v) {
    return Condition(std::move(p), ConditionMode::Equals, static_cast<float>(v));
}
AnimatorController::Builder& AnimatorController::Builder::NotEqual(std::string p, int v) {
    return Condition(std::move(p), ConditionMode::NotEqual, static_cast<float>(v));
}

AnimatorController::Builder& AnimatorController::Builder::ExitTime(float normalizedTime) {
    // Does nothing before the first transition. An exit time is what lets Done accept a transition
    // without conditions.
    if (!transitions.empty()) {
        transitions.back().Timing.HasExitTime = true;
        transitions.back().Timing.ExitTime = normalizedTime;
    }
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Duration(float seconds) {
    if (!transitions.empty()) transitions.back().Timing.Duration = seconds;
    return *this;
}

// Resolves default states, then transitions, then sorts each layer's transitions. The controller
// is moved out at the end, leaving the builder's pointer null, so the builder must not be used
// afterwards.
ControllerRef AnimatorController::Builder::Done() {
    auto& c = *controller;
    auto fail = [&](const std::string& why) { Log::Error("Animator controller '" + c.name + "': " + why); };
    for (size_t l = 0; l < c.layers.size(); ++l) {
        const std::string& wanted = defaultStates[l];
        // Without a name DefaultState stays 0, the first state added; an unknown name is logged
        // and leaves it at 0 too.
        if (wanted.empty()) continue;
        int s = c.FindState(static_cast<int>(l), wanted);
        if (s < 0) {
            fail("no state '" + wanted + "' to start in");
        } else {
            c.layers[l].DefaultState = s;
        }
    }
    for (auto& p : transitions) {
        AnimatorTransition t = p.Timing;
        t.From = p.From.empty() ? AnimatorTransition::AnyState : c.FindState(p.Layer, p.From);
        t.To = c.FindState(p.Layer, p.To);
        std::string label = (p.From.empty() ? "Any State" : p.From) + " -> " + p.To;
        // FindState's not-found value equals AnyState, both -1. Without the test on the name, a
        // misspelt source would turn into a transition from any state.
        if ((t.From < 0 && !p.From.empty()) || t.To < 0) {
            fail("transition " + label + " names an unknown state");
            continue;
        }
        if (!t.HasExitTime && p.Conditions.empty()) {
            fail("transition " + label + " has neither conditions nor an exit time");
            continue;
        }
        bool ok = true;
        for (const auto& pc : p.Conditions) {
            int index = c.FindParameter(pc.Parameter);
            if (index < 0) {
                fail("transition " + label + " tests an unknown parameter '" + pc.Parameter + "'");
                // One unknown parameter drops the whole transition; keeping the remaining
                // conditions would let it pass more easily than asked.
                ok = false;
                break;
            }
            t.Conditions.push_back({index, pc.Mode, pc.Threshold});
        }
        if (ok) c.layers[p.Layer].Transitions.push_back(std::move(t));
    }
    // Transitions from any state are tried before those of the current state.
    for (auto& layer : c.layers) {
        // The stable form keeps the added order inside both groups, which matters because the
        // first passing transition wins. A to B, Any to C, B to A, Any to D becomes Any to C, Any
        // to D, A to B, B to A.
        std::stable_partition(
            layer.Transitions.begin(), layer.Transitions.end(),
            [](const AnimatorTransition& t) { return t.From == AnimatorTransition::AnyState; });
    }
    return std::move(controller);
}

}  // namespace engine
