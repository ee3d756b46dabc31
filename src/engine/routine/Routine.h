#pragma once
// Resumable routines on C++20 coroutines.
//
//   Routine FadeRoutine(float target) {      // parameters by value
//       co_await WaitForSeconds(0.5f);       // game time
//       co_await WaitForRealSeconds(1.0f);   // real time
//       co_await ChildRoutine();             // run another routine to its end
//   }
//   StartRoutine(FadeRoutine(1));            // runs up to the first wait before returning
//
// A routine belongs to a component; it stops when the component's object is deactivated or destroyed,
// not when the component is merely disabled. Stopping a routine also stops the child it awaits.
// Each running routine knows its scheduler, so the waits below need no engine to find it.
//
// GCC 12 keeps out of trouble when: coroutine parameters are taken by value; lambdas are never
// coroutines; a capturing lambda is not built inside the same expression as a co_await (bind the
// wait to a local first: `auto until = WaitUntil([this] { return done; }); co_await until;`).

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"

namespace engine {

class AsyncOperation;
class RoutineScheduler;
struct RoutineState;

// What routines and delayed calls belong to (every component is one): they die with its life token
// and stop once it can no longer run them.
class RoutineOwner : public Lifetime {
public:
    // False once the owner's routines must stop (a component whose object went inactive).
    virtual bool CanRunRoutines() const = 0;
    // Names the owner in the message of a routine that threw.
    virtual std::string RoutineOwnerName() const = 0;
};

enum class WaitKind {
    None,
    NextFrame,
    NextPhysicsStep,
    GameSeconds,
    RealSeconds,
    EndOfFrame,
    Condition,
    Child,
    Operation,
};

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle); }
    // Hands the coroutine frame over to the scheduler.
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

    // co_await ChildRoutine(): starts the child under the same owner and waits for its end.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle;
};

// What StartRoutine returns: lets the caller stop the routine or ask whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state(std::move(s)) {}
    bool IsRunning() const;
    void Stop() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle& o) const { return state == o.state; }

    // co_await handle: waits until that routine has ended (at once when it already has).
    bool await_ready() const noexcept { return !IsRunning(); }
    bool await_suspend(Routine::Handle waiter);
    void await_resume() const noexcept {}

    const std::shared_ptr<RoutineState>& State() const { return state; }

private:
    std::shared_ptr<RoutineState> state;
};

// The waits. Each is awaited with co_await inside a Routine.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct NextFrame : WaitBase {
    void await_suspend(Routine::Handle h) const;
};

struct NextPhysicsStep : WaitBase {
    void await_suspend(Routine::Handle h) const;
};

struct EndOfFrame : WaitBase {
    void await_suspend(Routine::Handle h) const;
};

// Seconds of game time: stretched by slow motion, never over while the time scale is 0.
struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
    float seconds;
};

// Seconds of real time, whatever the time scale.
struct WaitForRealSeconds : WaitBase {
    explicit WaitForRealSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
    float seconds;
};

// Checked once per frame; ready at once when the condition already holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
    std::function<bool()> condition;
};

struct WaitWhile {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
    std::function<bool()> condition;
};

// An asynchronous operation (scene load, unload, a service request) that completes later.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool IsDone() const { return done; }
    float Progress() const { return done ? 1.0f : progress; }
    void Complete() { done = true; }
    void SetProgress(float p) { progress = p; }

private:
    bool done = false;
    float progress = 0;
};

struct WaitForOperation : WaitBase {
    explicit WaitForOperation(std::shared_ptr<AsyncOperation> o) : op(std::move(o)) {}
    bool await_ready() const noexcept { return !op || op->IsDone(); }
    void await_suspend(Routine::Handle h) const;
    std::shared_ptr<AsyncOperation> op;
};

// Internal bookkeeping of one running routine; owned by the scheduler while it runs.
struct RoutineState {
    Routine::Handle handle;
    RoutineScheduler* scheduler = nullptr;  // while it runs; none once it has ended
    RoutineOwner* owner = nullptr;
    std::shared_ptr<LifeToken> ownerToken;
    std::weak_ptr<RoutineState> parent;   // the routine waiting for this one to end
    std::shared_ptr<RoutineState> child;  // the nested routine this one waits for (stopped with it)
    std::vector<std::weak_ptr<RoutineState>> waiters;  // routines waiting for this one by handle
    WaitKind wait = WaitKind::None;
    double until = 0;               // game or real time at which a timed wait ends
    long long registeredFrame = 0;  // waits never end in the frame they began
    long long registeredStep = 0;
    std::function<bool()> condition;
    bool conditionWhile = false;
    std::shared_ptr<AsyncOperation> operation;
    bool running = false;   // inside resume right now
    bool finished = false;  // ended or stopped
    bool stopRequested = false;
};

}  // namespace engine
