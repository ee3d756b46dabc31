#include "engine/routine/Routine.h"

#include "engine/loop/Engine.h"

namespace engine {

namespace {
RoutineScheduler& Scheduler() { return Engine::Current().Routines(); }
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

bool Routine::await_suspend(Handle parent) { return Scheduler().StartChild(parent, std::move(*this)); }

bool RoutineHandle::IsRunning() const { return state && !state->finished; }

void RoutineHandle::Stop() const {
    if (state) Scheduler().Stop(state);
}

bool RoutineHandle::await_suspend(Routine::Handle waiter) { return Scheduler().ParkOnRoutine(waiter, state); }

void NextFrame::await_suspend(Routine::Handle h) const { Scheduler().Park(h, WaitKind::NextFrame); }
void NextPhysicsStep::await_suspend(Routine::Handle h) const { Scheduler().Park(h, WaitKind::NextPhysicsStep); }
void EndOfFrame::await_suspend(Routine::Handle h) const { Scheduler().Park(h, WaitKind::EndOfFrame); }
void WaitForSeconds::await_suspend(Routine::Handle h) const {
    Scheduler().ParkTimed(h, WaitKind::GameSeconds, seconds);
}
void WaitForRealSeconds::await_suspend(Routine::Handle h) const {
    Scheduler().ParkTimed(h, WaitKind::RealSeconds, seconds);
}
void WaitUntil::await_suspend(Routine::Handle h) const { Scheduler().ParkCondition(h, condition, false); }
void WaitWhile::await_suspend(Routine::Handle h) const { Scheduler().ParkCondition(h, condition, true); }
void WaitForOperation::await_suspend(Routine::Handle h) const { Scheduler().ParkOperation(h, op); }

}  // namespace engine
