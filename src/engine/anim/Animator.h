#pragma once
// Runs an AnimatorController on its object: parameters, the current state of each layer, transitions,
// clip sampling and clip events.
//
// - A trigger stays set until a transition that tests it is taken.
// - Transitions are tried once per step, any-state ones first; the first that passes switches at once
//   (cross-fade durations are not blended).
// - A state switch calls OnAnimatorStateExited, then OnAnimatorStateEntered, on the enabled components
//   of the animator's object, at the moment of the switch. The default state is entered on the first
//   step.
// - Clip events call the operation by name on the object's components (Object::SendMessage).
// - Deactivating the object (or disabling the animator) returns it to the default states and
//   parameter values on the next activation, unless KeepStateOnDisable.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimatedComponent.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

struct AnimatorStateInfo {
    std::string Name;          // empty without a controller
    float NormalizedTime = 0;  // 1 per play of the clip; goes on past 1 while the state lasts
    float Length = 0;          // seconds of one play of the clip
    bool Loop = false;
    bool IsName(std::string_view name) const { return Name == name; }
};

class Animator : public AnimatedComponent {
public:
    void SetController(ControllerRef controller);
    const ControllerRef& Controller() const { return controller; }

    // Multiplies every state's speed.
    float Speed = 1;
    bool KeepStateOnDisable = false;

    // Parameters. An unknown name logs one warning per name and animator.
    bool HasParameter(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // Switches a layer to a state now, at a normalized time (0 = its start).
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    void PlayInFixedTime(std::string_view state, int layer = 0, float seconds = 0);

    int LayerCount() const { return static_cast<int>(layers.size()); }
    AnimatorStateInfo GetCurrentState(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const;
    float NormalizedTime(int layer = 0) const;

    // Back to the default states and parameter values, with every path resolved again.
    void Rebind();

    void Advance(float deltaTime) override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    struct Layer {
        int state = 0;
        double time = 0;                 // seconds in the state, scaled by its speed
        bool entered = false;            // the enter hook of `state` has run
        bool fresh = true;               // the next step also fires events at the state's start time
        unsigned serial = 0;             // bumped at every switch, so callbacks that switch stop the old work
        std::vector<ClipBinding> clips;  // per state, bound on first use
    };

    int Parameter(std::string_view name, AnimatorParameterType type, const char* use) const;
    const AnimatorState* CurrentState(int layer) const;
    double StateLength(const AnimatorState& s) const;
    bool ExitTimeReached(int layer, float exitTime) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool TryTransition(int layer);
    // False when a callback replaced the controller or switched the layer meanwhile.
    bool SwitchState(int layer, int state, double time);
    bool Notify(int layer, int state, bool entered);
    bool StillMine(unsigned generationBefore) const;
    void SampleAndFire(int layer, double from, double to);

    ControllerRef controller;
    std::vector<float> values;
    std::vector<Layer> layers;
    mutable std::unordered_set<std::string> warnedNames;
    unsigned generation = 0;  // bumped by SetController and Rebind
    bool resetOnActivate = false;
};

}  // namespace engine
