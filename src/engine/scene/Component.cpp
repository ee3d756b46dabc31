#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

namespace engine {

void Component::SetEnabled(bool value) { Engine::Current().Objects().SetEnabled(this, value); }

bool Component::IsActiveAndEnabled() const {
    return !destroyed && enabled && owner && owner->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (destroyed || !owner->ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because the object '" + owner->Name() + "' is inactive!", owner);
        return {};
    }
    return Engine::Current().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (handle.State()) Engine::Current().Routines().Stop(handle.State());
}

void Component::StopAllRoutines() { Engine::Current().Routines().StopAllOf(this); }

void Component::ExposeOperation(std::string name, std::function<void()> op) {
    operations[std::move(name)] = [op = std::move(op)](const OperationArg&) { op(); };
}

void Component::ExposeOperation(std::string name, Operation op) { operations[std::move(name)] = std::move(op); }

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
    std::string key = name;
    Engine::Current().Routines().Invoke(
        this,
        [this, name = std::move(name)] {
            if (!CallOperation(name)) {
                Log::Warning("Trying to Invoke method: " + Owner().Name() + "." + name + " couldn't be called.",
                             &Owner());
            }
        },
        delaySeconds, std::move(key));
}

void Component::Invoke(std::function<void()> call, float delaySeconds, std::string name) {
    Engine::Current().Routines().Invoke(this, std::move(call), delaySeconds, std::move(name));
}

void Component::CancelInvoke() { Engine::Current().Routines().CancelInvokes(this, {}, true); }

void Component::CancelInvoke(std::string_view name) { Engine::Current().Routines().CancelInvokes(this, name, false); }

bool Component::IsInvoking(std::string_view name) const {
    return Engine::Current().Routines().IsInvoking(this, name);
}

const std::string& Component::Name() const { return owner->Name(); }
Vector3 Component::Position() const { return owner->Position(); }
void Component::SetPosition(const Vector3& p) { owner->SetPosition(p); }

}  // namespace engine
