/*
 * Runs routines and delayed calls against a clock it only reads. Start and StartChild create a
 * state, add it to the running list and resume it up to its first wait; the Park methods then
 * record what it waits for. The Resume...Waiters passes look for waits that are over, and Finish
 * frees the frame and wakes whoever awaited the routine. The passes walk a copy of the list,
 * because resuming a routine can add or remove entries. Delayed calls have a list of their own,
 * handled by ProcessInvokes.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Sums of frame deltas carry rounding; a wait of 0.1 s ends in the frame where 6 x 1/60 s have passed.
constexpr double kTimeEpsilon = 1e-7;

void LogRoutineError(const RoutineState& s, std::exception_ptr error) {
    // The owner may already be destroyed, so its name is asked for only while its life token is
    // alive.
    std::string where = s.owner && s.ownerToken && s.ownerToken->alive ? s.owner->RoutineOwnerName() : "?";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + " (in a routine of " + where + ")");
    } catch (...) {
        Log::Error("Unknown exception in a routine of " + where);
    }
}
}  // namespace

RoutineScheduler::RoutineScheduler(const TimeState& frameClock, std::function<double()> realSecondsNow)
    : clock(frameClock), realSeconds(std::move(realSecondsNow)) {}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

std::shared_ptr<RoutineState> RoutineScheduler::StateOf(Routine::Handle h) const {
    return h.promise().state;
}

// The order of the tests matters: the owner is a plain pointer and may be followed only after the
// token shows it alive.
bool RoutineScheduler::OwnerGone(const RoutineState& s) const {
    return !s.ownerToken || !s.ownerToken->alive || !s.owner->CanRunRoutines();
}

RoutineHandle RoutineScheduler::Start(RoutineOwner* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    // Must be set before the first resume, since the routine's waits find their scheduler through
    // the promise. State and frame now refer to each other until the frame is destroyed.
    state->handle.promise().state = state;
    state->scheduler = this;
    state->owner = owner;
    state->ownerToken = owner->Token();
    running.push_back(state);
    Resume(state);
    // The routine may have ended in its first step; the handle then reports that it is not
    // running.
    return RoutineHandle(state);
}

// Returns whether the parent stays suspended. An empty child has nothing to wait for, so the
// parent goes on at once.
bool RoutineScheduler::StartChild(Routine::Handle parentHandle, Routine child) {
    auto parent = StateOf(parentHandle);
    if (!child.Valid()) return false;
    if (!parent || parent->stopRequested || parent->finished || OwnerGone(*parent)) {
        return true;  // the parent is being stopped; the child never starts
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = child.Release();
    state->handle.promise().state = state;
    state->scheduler = this;
    // Parent and child share an owner, so StopAllOf catches both.
    state->owner = parent->owner;
    state->ownerToken = parent->ownerToken;
    running.push_back(state);
    Resume(state);
    // The link to the parent is not set yet, so the child's Finish did not try to resume the
    // parent, which is still executing. Normally this gives false and the parent carries on; if it
    // was asked to stop meanwhile, true suspends it so that Resume can end it.
    if (state->finished) return parent->stopRequested;  // ended within its first step
    state->parent = parent;
    parent->child = state;
    parent->wait = WaitKind::Child;
    return true;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& stateRef) {
    auto state = stateRef;  // keep it alive: the reference may point into `running`
    if (state->finished) return;
    // Checked before each resume, so a routine whose owner died or went inactive is ended without
    // running another line.
    if (OwnerGone(*state)) {
        Stop(state);
        return;
    }
    state->wait = WaitKind::None;
    state->running = true;
    state->handle.resume();
    state->running = false;
    // A stop requested while the routine ran takes effect here, once it has suspended and its
    // frame may be destroyed.
    if (state->handle.done() || state->stopRequested) {
        // The exception lives in the promise, so it is logged before Finish destroys the frame. It
        // is not passed on: an awaiting parent continues as after a normal end.
        if (auto error = state->handle.promise().error) LogRoutineError(*state, error);
        Finish(state);
    }
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& stateRef) {
    auto state = stateRef;
    if (state->finished) return;
    // Set before anything is destroyed, so that a Stop or Finish arriving from a destructor in the
    // frame returns at once.
    state->finished = true;
    state->scheduler = nullptr;
    if (state->child) {
        auto child = state->child;
        // The link is cut first, so the child's own Finish no longer sees this routine as its
        // waiting parent.
        state->child.reset();
        Stop(child);
    }
    state->handle.destroy();
    state->handle = {};
    std::erase(running, state);
    // Whoever waited for this routine goes on now, in this frame.
    if (auto parent = state->parent.lock()) {
        if (parent->child == state) {
            parent->child.reset();
            if (!parent->finished && !parent->running) Resume(parent);
        }
    }
    // Moved out first, as the resumed routines run arbitrary code. The entries are weak, so a
    // waiter that has ended is simply skipped.
    auto waiters = std::move(state->waiters);
    for (auto& w : waiters) {
        if (auto waiter = w.lock()) {
            if (!waiter->finished && !waiter->running && waiter->wait == WaitKind::Child) Resume(waiter);
        }
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished) return;
    // A coroutine frame cannot be destroyed while it executes, so a routine stopping itself is
    // only marked and ends in Resume.
    if (state->running) {
        state->stopRequested = true;  // ends when it next waits
        if (state->child) {
            auto child = state->child;
            state->child.reset();
            Stop(child);
        }
        return;
    }
    Finish(state);
}

void RoutineScheduler::StopAllOf(const RoutineOwner* owner) {
    // Holds its own references, because the states are erased from the running list below.
    std::vector<std::shared_ptr<RoutineState>> mine;
    for (auto& s : running) {
        if (s->owner == owner && !s->finished) mine.push_back(s);
    }
    if (mine.empty()) return;
    // Mark them all first, so that ending one never resumes another of the same owner.
    for (auto& s : mine) {
        if (s->running) {
            s->stopRequested = true;
        }
    }
    for (auto& s : mine) {
        // Routines still executing are left to Resume, which ends them and wakes their waiters.
        if (s->running || s->finished) continue;
        s->finished = true;
        s->scheduler = nullptr;
        if (s->handle) s->handle.destroy();
        s->handle = {};
        std::erase(running, s);
    }
    // Waiters of other owners go on.
    for (auto& s : mine) {
        if (!s->finished) continue;
        if (auto parent = s->parent.lock()) {
            if (parent->child == s) {
                parent->child.reset();
                if (!parent->finished && !parent->running) Resume(parent);
            }
        }
        auto waiters = std::move(s->waiters);
        for (auto& w : waiters) {
            if (auto waiter = w.lock()) {
                if (!waiter->finished && !waiter->running && waiter->wait == WaitKind::Child) Resume(waiter);
            }
        }
    }
}

// Unlike StopAllOf, this resumes no waiters and also drops the pending delayed calls.
void RoutineScheduler::StopAll() {
    auto all = running;
    for (auto& s : all) {
        s->finished = true;
        s->scheduler = nullptr;
        if (s->handle && !s->running) s->handle.destroy();
        s->handle = {};
    }
    running.clear();
    invokes.clear();
}

void RoutineScheduler::Park(Routine::Handle h, WaitKind kind) {
    auto s = StateOf(h);
    // A routine asked to stop gets no new wait; it suspends and Resume ends it.
    if (!s || s->stopRequested) return;
    s->wait = kind;
    s->registeredFrame = clock.frameCount;
    s->registeredStep = clock.physicsSteps;
}

void RoutineScheduler::ParkTimed(Routine::Handle h, WaitKind kind, double seconds) {
    Park(h, kind);
    auto s = StateOf(h);
    // Waiting 0.5 s from game time 2.0 stores 2.5. Game and real time are separate clocks, so the
    // kind decides which one the end is measured on.
    s->until = (kind == WaitKind::GameSeconds ? clock.gameTime : realSeconds()) + seconds;
}

void RoutineScheduler::ParkCondition(Routine::Handle h, std::function<bool()> condition, bool whileTrue) {
    Park(h, WaitKind::Condition);
    auto s = StateOf(h);
    s->condition = std::move(condition);
    s->conditionWhile = whileTrue;
}

void RoutineScheduler::ParkOperation(Routine::Handle h, std::shared_ptr<AsyncOperation> op) {
    Park(h, WaitKind::Operation);
    StateOf(h)->operation = std::move(op);
}

// False lets the caller go on without suspending, as when the awaited routine has ended or is the
// caller itself. Waiting by handle does not make the other routine a child, so stopping the waiter
// leaves it running.
bool RoutineScheduler::ParkOnRoutine(Routine::Handle h, const std::shared_ptr<RoutineState>& awaited) {
    if (!awaited || awaited->finished) return false;
    auto s = StateOf(h);
    if (!s || s->stopRequested) return true;
    if (awaited == s) {
        Log::Error("A routine cannot wait for itself.");
        return false;
    }
    Park(h, WaitKind::Child);
    awaited->waiters.push_back(s);
    return true;
}

void RoutineScheduler::ResumePhysicsWaiters() {
    auto snapshot = running;
    for (auto& s : snapshot) {
        // Compares steps rather than frames: a wait begun at step 7 ends once the counter reaches
        // 8.
        if (!s->finished && s->wait == WaitKind::NextPhysicsStep && clock.physicsSteps > s->registeredStep) {
            Resume(s);
        }
    }
}

void RoutineScheduler::ResumeFrameWaiters() {
    double real = realSeconds();
    auto snapshot = running;
    for (auto& s : snapshot) {
        // A wait begun in frame 10 is looked at from frame 11 on, so even a wait of zero seconds
        // takes a frame.
        if (s->finished || s->running || clock.frameCount <= s->registeredFrame) continue;
        bool ready = false;
        switch (s->wait) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::GameSeconds:
                ready = clock.gameTime + kTimeEpsilon >= s->until;
                break;
            case WaitKind::RealSeconds:
                ready = real + kTimeEpsilon >= s->until;
                break;
            case WaitKind::Condition: {
                // This runs outside code that may stop the very routine being checked, which is
                // why finished is tested again below.
                bool value = s->condition ? s->condition() : true;
                ready = s->conditionWhile ? !value : value;
                break;
            }
            case WaitKind::Operation:
                ready = !s->operation || s->operation->IsDone();
                break;
            // Physics, end-of-frame and child waits are ended elsewhere.
            default:
                break;
        }
        if (ready && !s->finished) {
            // Lets go of what the finished wait held before the routine runs on and perhaps begins
            // another.
            s->condition = nullptr;
            s->operation.reset();
            Resume(s);
        }
    }
}

void RoutineScheduler::ResumeEndOfFrameWaiters() {
    auto snapshot = running;
    for (auto& s : snapshot) {
        if (!s->finished && s->wait == WaitKind::EndOfFrame && s->registeredFrame <= clock.frameCount) {
            // Waits begun while this very list runs belong to the next frame's end.
            Resume(s);
        }
    }
}

// The current frame is stored too, so a call with no delay runs in a later frame at the earliest.
void RoutineScheduler::Invoke(RoutineOwner* owner, std::function<void()> call, float delay,
                              std::string name) {
    invokes.push_back(Invocation{owner, owner->Token(), std::move(call), clock.gameTime + delay,
                                 clock.frameCount, std::move(name)});
}

void RoutineScheduler::CancelInvokes(const RoutineOwner* owner, std::string_view name, bool all) {
    for (auto& inv : invokes) {
        // Without all, an empty name matches only unnamed calls, whereas in IsInvoking it matches
        // any call of the owner.
        if (inv.owner == owner && (all || inv.name == name)) inv.cancelled = true;
    }
    // During ProcessInvokes entries are only marked, as erasing them would shift the indices that
    // loop uses.
    if (!processingInvokes) std::erase_if(invokes, [](const Invocation& i) { return i.cancelled; });
}

bool RoutineScheduler::IsInvoking(const RoutineOwner* owner, std::string_view name) const {
    return std::any_of(invokes.begin(), invokes.end(), [&](const Invocation& i) {
        return !i.cancelled && i.owner == owner && (name.empty() || i.name == name);
    });
}

void RoutineScheduler::ProcessInvokes() {
    processingInvokes = true;
    // Fixed up front, so calls added by the calls below wait for the next pass. Due calls run in
    // the order they were added, not by due time.
    size_t n = invokes.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes[i].cancelled || clock.frameCount <= invokes[i].frame ||
            clock.gameTime + kTimeEpsilon < invokes[i].due)
            continue;
        // Marked before the call runs, so that IsInvoking no longer counts it and the call may
        // schedule itself again.
        invokes[i].cancelled = true;
        if (!invokes[i].token->alive) continue;
        // Moved to a local because growth of the vector would otherwise move the function while it
        // executes.
        auto call = std::move(invokes[i].call);
        call();  // may add invocations (the vector may reallocate)
    }
    processingInvokes = false;
    std::erase_if(invokes, [](const Invocation& i) { return i.cancelled; });
}

size_t RoutineScheduler::RunningCount() const {
    return running.size();
}

}  // namespace engine
