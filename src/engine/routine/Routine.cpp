/*
 * Connects co_await to the scheduler: each await_suspend finds the scheduler through the waiting
 * routine's promise and registers the wait there. Where await_suspend returns a bool, true leaves
 * the routine suspended and false lets it go on at once; the void ones suspend in any case. A
 * routine without a scheduler therefore stays suspended.
 */
#include "engine/routine/Routine.h"

#include "engine/routine/RoutineScheduler.h"

namespace engine {

namespace {
// The scheduler running the routine of h; none once it has ended (it is then never resumed).
RoutineScheduler* SchedulerOf(Routine::Handle h) {
    const auto& state = h.promise().state;
    return state ? state->scheduler : nullptr;
}
}  // namespace

// Frees the frame held so far and empties the source, so that a frame has one owner.
Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

// Frees a routine that was never started. After Release the handle is empty and the scheduler owns
// the frame.
Routine::~Routine() {
    if (handle) handle.destroy();
}

// The child runs up to its first wait inside this call, and if it ends there the parent need not
// suspend.
bool Routine::await_suspend(Handle parent) {
    auto* scheduler = SchedulerOf(parent);
    return scheduler ? scheduler->StartChild(parent, std::move(*this)) : true;
}

bool RoutineHandle::IsRunning() const {
    return state && !state->finished;
}

// An ended routine has no scheduler, so a late or repeated Stop does nothing, even after the
// scheduler itself is gone.
void RoutineHandle::Stop() const {
    if (state && state->scheduler) state->scheduler->Stop(state);
}

bool RoutineHandle::await_suspend(Routine::Handle waiter) {
    auto* scheduler = SchedulerOf(waiter);
    return scheduler ? scheduler->ParkOnRoutine(waiter, state) : true;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    if (auto* s = SchedulerOf(h)) s->Park(h, WaitKind::NextFrame);
}
void NextPhysicsStep::await_suspend(Routine::Handle h) const {
    if (auto* s = SchedulerOf(h)) s->Park(h, WaitKind::NextPhysicsStep);
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
    if (auto* s = SchedulerOf(h)) s->Park(h, WaitKind::EndOfFrame);
}
void WaitForSeconds::await_suspend(Routine::Handle h) const {
    // The scheduler turns the duration into an end time at this moment.
    if (auto* s = SchedulerOf(h)) s->ParkTimed(h, WaitKind::GameSeconds, seconds);
}
void WaitForRealSeconds::await_suspend(Routine::Handle h) const {
    if (auto* s = SchedulerOf(h)) s->ParkTimed(h, WaitKind::RealSeconds, seconds);
}
void WaitUntil::await_suspend(Routine::Handle h) const {
    // The flag is the condition's value that keeps the routine waiting: false here, true in
    // WaitWhile.
    if (auto* s = SchedulerOf(h)) s->ParkCondition(h, condition, false);
}
void WaitWhile::await_suspend(Routine::Handle h) const {
    if (auto* s = SchedulerOf(h)) s->ParkCondition(h, condition, true);
}
void WaitForOperation::await_suspend(Routine::Handle h) const {
    if (auto* s = SchedulerOf(h)) s->ParkOperation(h, op);
}

}  // namespace engine
