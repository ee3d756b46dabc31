#pragma once
// The state machine an Animator runs: parameters, and per layer the states and the transitions between
// them. Shared, immutable data built in code; each Animator keeps its own runtime state.
//
//   auto controller = AnimatorController::Builder("Enemy")
//       .Trigger("attack").Bool("moving").Float("velocity", 1)
//       .State("Idle", idleClip)                      // the first state of a layer is its default
//       .State("Run_Right", runClip).SpeedParameter("velocity")
//       .State("Attack", attackClip)
//       .Transition("Idle", "Run_Right").If("moving")
//       .Transition("Run_Right", "Idle").IfNot("moving")
//       .AnyState("Attack").If("attack")
//       .Transition("Attack", "Idle").ExitTime(1)     // when the clip has played once
//       .Done();

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    float DefaultValue = 0;  // bools and triggers: 0 or 1; ints: whole numbers
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int Parameter = 0;  // index into the controller's parameters
    ConditionMode Mode = ConditionMode::If;
    float Threshold = 0;
};

struct AnimatorTransition {
    static constexpr int AnyState = -1;
    int From = AnyState;  // state index, or AnyState
    int To = 0;
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    float ExitTime = 1;  // normalized: 1 = the end of the first play of the clip
    // Kept for data; the animator switches at once (our looks do not need blending yet).
    float Duration = 0;
    bool CanTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string Name;
    ClipRef Clip;  // may be empty: such a state lasts one second per cycle
    float Speed = 1;
    int SpeedParameter = -1;  // a float parameter multiplying Speed, or -1
};

struct AnimatorLayer {
    std::string Name;
    std::vector<AnimatorState> States;
    std::vector<AnimatorTransition> Transitions;  // any-state ones first, then in the order added
    int DefaultState = 0;
};

class AnimatorController;
using ControllerRef = std::shared_ptr<const AnimatorController>;

class AnimatorController {
public:
    class Builder;

    const std::string& Name() const { return name; }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters; }
    const std::vector<AnimatorLayer>& Layers() const { return layers; }
    int FindParameter(std::string_view name) const;
    int FindState(int layer, std::string_view name) const;

private:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
};

class AnimatorController::Builder {
public:
    explicit Builder(std::string name);

    Builder& Trigger(std::string name);
    Builder& Bool(std::string name, bool defaultValue = false);
    Builder& Float(std::string name, float defaultValue = 0);
    Builder& Int(std::string name, int defaultValue = 0);

    // Starts another layer; states and transitions that follow belong to it. Layer 0 needs no call.
    Builder& Layer(std::string name);
    Builder& State(std::string name, ClipRef clip = nullptr, float speed = 1);
    // Of the last state; the float parameter must be declared before.
    Builder& SpeedParameter(std::string floatParameter);
    Builder& DefaultState(std::string name);

    // States are named; they may be declared after the transitions that use them.
    Builder& Transition(std::string from, std::string to);
    Builder& AnyState(std::string to, bool canTransitionToSelf = false);
    // Conditions and timing of the last transition.
    Builder& If(std::string parameter);     // a trigger is set, or a bool is true
    Builder& IfNot(std::string parameter);  // a bool is false
    Builder& Greater(std::string parameter, float threshold);
    Builder& Less(std::string parameter, float threshold);
    Builder& Equals(std::string parameter, int value);
    Builder& NotEqual(std::string parameter, int value);
    Builder& ExitTime(float normalizedTime);
    Builder& Duration(float seconds);

    // Resolves the names; a transition naming an unknown state or parameter is logged and left out.
    ControllerRef Done();

private:
    struct PendingCondition {
        std::string Parameter;
        ConditionMode Mode;
        float Threshold;
    };
    struct PendingTransition {
        int Layer;
        std::string From;  // empty: any state
        std::string To;
        std::vector<PendingCondition> Conditions;
        AnimatorTransition Timing;
    };
    Builder& Condition(std::string parameter, ConditionMode mode, float threshold);
    AnimatorLayer& CurrentLayer();

    std::shared_ptr<AnimatorController> controller;
    std::vector<PendingTransition> transitions;
    std::vector<std::string> defaultStates;  // per layer, empty for "the first state"
};

}  // namespace engine
