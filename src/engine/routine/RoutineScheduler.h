#pragma once
// Keeps every running routine and delayed call, and resumes them at their points of the frame.
// It reads the frame's clocks from the engine that owns it.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/routine/Routine.h"

namespace engine {

class RoutineScheduler {
public:
    // clock: the frame's clocks; realSeconds: real seconds since the engine started, read now.
    RoutineScheduler(const TimeState& clock, std::function<double()> realSeconds);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(RoutineOwner* owner, Routine routine);
    // Starts child under the parent's owner, linked so that the child's end resumes the parent.
    // Returns false when the child ended within its first step (the parent goes on at once).
    bool StartChild(Routine::Handle parent, Routine child);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAllOf(const RoutineOwner* owner);
    void StopAll();

    // Called by the waits: parks the routine until its wait is over.
    void Park(Routine::Handle h, WaitKind kind);
    void ParkTimed(Routine::Handle h, WaitKind kind, double seconds);
    void ParkCondition(Routine::Handle h, std::function<bool()> condition, bool whileTrue);
    void ParkOperation(Routine::Handle h, std::shared_ptr<AsyncOperation> op);
    bool ParkOnRoutine(Routine::Handle h, const std::shared_ptr<RoutineState>& awaited);

    // Frame points.
    void ResumePhysicsWaiters();
    void ResumeFrameWaiters();  // next frame, game and real seconds, conditions, operations
    void ResumeEndOfFrameWaiters();

    // Delayed calls.
    void Invoke(RoutineOwner* owner, std::function<void()> call, float delay, std::string name);
    void CancelInvokes(const RoutineOwner* owner, std::string_view name, bool all);
    bool IsInvoking(const RoutineOwner* owner, std::string_view name) const;
    void ProcessInvokes();

    size_t RunningCount() const;

private:
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(const std::shared_ptr<RoutineState>& state);
    bool OwnerGone(const RoutineState& s) const;
    std::shared_ptr<RoutineState> StateOf(Routine::Handle h) const;

    const TimeState& clock;
    std::function<double()> realSeconds;
    std::vector<std::shared_ptr<RoutineState>> running;
    struct Invocation {
        RoutineOwner* owner;
        std::shared_ptr<LifeToken> token;
        std::function<void()> call;
        double due;
        long long frame;
        std::string name;
        bool cancelled = false;
    };
    std::vector<Invocation> invokes;
    bool processingInvokes = false;
};

}  // namespace engine
