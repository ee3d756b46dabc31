#pragma once
// Base of every behaviour. The engine calls the lifecycle moments below at fixed points of the frame
// (see engine/loop/Engine.h for the order). A disabled component gets no ticks, but its routines go on.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

namespace engine {

class Object;
class Collider;
class Camera;
class Animator;

// The per-frame hooks, as bits: a component is visited for those its class overrides only.
enum TickHook : unsigned char {
    PhysicsTickHook = 1,
    FrameTickHook = 2,
    LateTickHook = 4,
    AllTickHooks = 7,
};

// The argument of an operation called by name (animation and timeline events, SendMessage).
struct OperationArg {
    float floatValue = 0;
    int intValue = 0;
    std::string stringValue;
};

class Component : public RoutineOwner {
public:
    Component() = default;
    ~Component() override = default;

    Object& Owner() const { return *owner; }
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started; }

    // Lower runs first in every per-frame list; ties keep creation order.
    virtual int ExecutionOrder() const { return 0; }
    // The order and the place in creation order the per-frame lists sort by.
    int ExecutionOrderCached() const { return order; }
    long long CreationSequence() const { return sequence; }
    // The per-frame hooks (TickHook bits) this component's class overrides.
    unsigned char TickHooks() const { return tickHooks; }

    // Lifecycle moments.
    virtual void OnCreated() {}
    virtual void OnStarted() {}
    virtual void OnTick() {}
    virtual void OnPhysicsTick() {}
    virtual void OnLateTick() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void OnDestroyed() {}
    virtual void OnContactBegan(Collider& other) {}
    virtual void OnContactEnded(Collider& other) {}
    virtual void OnAppPaused(bool paused) {}
    virtual void OnAppFocus(bool focused) {}
    virtual void OnBackRequested() {}
    virtual void OnParentChanged() {}
    virtual void OnBeforeCameraCull(Camera& camera) {}
    virtual void OnAfterCameraRender(Camera& camera) {}
    virtual void OnAnimatorStateEntered(Animator& animator, std::string_view state, int layer) {}
    virtual void OnAnimatorStateExited(Animator& animator, std::string_view state, int layer) {}
    // After WatchTransform: the object's world position, rotation or scale changed (its own, or a
    // parent's, or its parent), at the first change after the world values were last read.
    virtual void OnWorldTransformChanged() {}
    // From now on, changes of the object's world transform reach its components'
    // OnWorldTransformChanged.
    void WatchTransform();

    // Animated values by property name ("color.a", "material._CutVal", ...), set by animation clips and
    // timelines. False when this component has no property of that name.
    virtual bool SetAnimatedFloat(std::string_view property, float value) { return false; }
    virtual bool GetAnimatedFloat(std::string_view property, float& value) const { return false; }

    // Routines.
    RoutineHandle StartRoutine(Routine routine);
    bool CanRunRoutines() const override;
    std::string RoutineOwnerName() const override;
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Operations by name, called by animation clips, timelines, SendMessage and Invoke.
    using Operation = std::function<void(const OperationArg&)>;
    void ExposeOperation(std::string name, std::function<void()> op);
    void ExposeOperation(std::string name, Operation op);
    bool HasOperation(std::string_view name) const;
    // Calls the named operation; false when this component has none of that name.
    bool CallOperation(std::string_view name, const OperationArg& arg = {});

    // Delayed calls on game time (they die with the component).
    void Invoke(std::string name, float delaySeconds);
    void Invoke(std::function<void()> call, float delaySeconds, std::string name = {});
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // Shortcuts to the owner.
    template <typename T>
    T* GetComponent() const;
    const std::string& Name() const;
    Vector3 Position() const;
    void SetPosition(const Vector3& p);

private:
    friend class Object;
    friend class ObjectRegistry;

    Object* owner = nullptr;
    bool enabled = true;
    bool created = false;      // OnCreated has run
    bool activeState = false;  // OnActivated ran last (not yet OnDeactivated)
    bool started = false;
    bool startQueued = false;
    bool destroyed = false;
    bool destroyQueued = false;
    bool batchQueued = false;
    bool listed = false;                     // in the engine's per-frame lists (active and started)
    unsigned char tickHooks = AllTickHooks;  // the per-frame hooks its class overrides
    long long sequence = 0;                  // creation order
    int order = 0;                           // cached ExecutionOrder
    std::unordered_map<std::string, Operation> operations;
};

// The per-frame hooks class T overrides, from the class itself: a hook still named as Component's is
// not overridden. One the check cannot see (say, an override that is not public) counts as overridden.
template <typename T>
constexpr unsigned char TickHooksOf() {
    using Hook = void (Component::*)();
    unsigned char hooks = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnPhysicsTick), Hook>; })
        hooks |= PhysicsTickHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTick), Hook>; }) hooks |= FrameTickHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnLateTick), Hook>; })
        hooks |= LateTickHook;
    return hooks;
}

}  // namespace engine

#include "engine/scene/Object.h"

namespace engine {
template <typename T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

}  // namespace engine
