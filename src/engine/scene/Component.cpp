/*
 * Forwards a component's enabling, routines and delayed calls to the registry and scheduler of the
 * current FrameContext, passing itself as the owner, so these calls need a running engine.
 * Operations stay in the component's own map by name, and a named Invoke meets that map only when
 * its delay is over. Name and position are read from and written to the owning object directly.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/FrameContext.h"
#include "engine/scene/ObjectRegistry.h"

namespace engine {

void Component::WatchTransform() {
    owner->transformWatched = true;
}

void Component::SetEnabled(bool value) {
    FrameContext::Current().Objects().SetEnabled(this, value);
}

bool Component::IsActiveAndEnabled() const {
    // The owner test comes before its use, so a component not yet attached to an object answers
    // false instead of dereferencing null.
    return !destroyed && enabled && owner && owner->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's activity counts here: a disabled component on an active object may still
    // start routines.
    if (destroyed || !owner->ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because the object '" + owner->Name() + "' is inactive!",
                   owner);
        return {};
    }
    return FrameContext::Current().Routines().Start(this, std::move(routine));
}

bool Component::CanRunRoutines() const {
    return owner->ActiveInHierarchy();
}

std::string Component::RoutineOwnerName() const {
    return owner->Name();
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (handle.State()) FrameContext::Current().Routines().Stop(handle.State());
}

void Component::StopAllRoutines() {
    FrameContext::Current().Routines().StopAllOf(this);
}

void Component::ExposeOperation(std::string name, std::function<void()> op) {
    // Wraps the call so that it ignores the argument, which lets one map serve both forms.
    // Exposing a name again replaces its earlier entry.
    operations[std::move(name)] = [op = std::move(op)](const OperationArg&) { op(); };
}

void Component::ExposeOperation(std::string name, Operation op) {
    operations[std::move(name)] = std::move(op);
}

bool Component::HasOperation(std::string_view name) const {
    return operations.find(std::string(name)) != operations.end();
}

bool Component::CallOperation(std::string_view name, const OperationArg& arg) {
    auto it = operations.find(std::string(name));
    if (it == operations.end()) return false;
    Operation op = it->second;  // the call may expose or replace operations
    op(arg);
    return true;
}

void Component::Invoke(std::string name, float delaySeconds) {
    // The lambda below moves name away, and arguments are evaluated in no fixed order, so the
    // scheduler's key needs its own copy taken first.
    std::string key = name;
    FrameContext::Current().Routines().Invoke(
        this,
        [this, name = std::move(name)] {
            // The lookup happens when the call is due, so an operation exposed after Invoke is
            // still found, and a missing one only logs a warning.
            if (!CallOperation(name)) {
                Log::Warning(
                    "Trying to Invoke method: " + Owner().Name() + "." + name + " couldn't be called.",
                    &Owner());
            }
        },
        delaySeconds, std::move(key));
}

void Component::Invoke(std::function<void()> call, float delaySeconds, std::string name) {
    FrameContext::Current().Routines().Invoke(this, std::move(call), delaySeconds, std::move(name));
}

void Component::CancelInvoke() {
    FrameContext::Current().Routines().CancelInvokes(this, {}, true);
}

void Component::CancelInvoke(std::string_view name) {
    FrameContext::Current().Routines().CancelInvokes(this, name, false);
}

bool Component::IsInvoking(std::string_view name) const {
    return FrameContext::Current().Routines().IsInvoking(this, name);
}

const std::string& Component::Name() const {
    return owner->Name();
}
Vector3 Component::Position() const {
    return owner->Position();
}
void Component::SetPosition(const Vector3& p) {
    owner->SetPosition(p);
}

}  // namespace engine
