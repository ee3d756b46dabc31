/*
 * Checks when coroutines started on a component take their steps and what ends them. The Host's
 * routines note a word and the frame number at each step, and a test starts one, runs frames and
 * compares the notes, so "end@2" means the step ran in frame 2. Frame 0 is the time before the
 * first frame, where a routine's opening steps run inside the start call. The tests cover the
 * kinds of wait, nesting, stopping, exceptions and delayed calls.
 */
#include <gtest/gtest.h>

#include "engine/loop/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Each routine writes its steps into `steps`, tagged with the frame they ran in.
class Host : public Component {
public:
    std::vector<std::string> steps;
    void Mark(const std::string& s) { steps.push_back(s + "@" + std::to_string(Time::FrameCount())); }

    Routine Frames(int n) {
        Mark("begin");
        // Takes n frames; with n = 0 both marks would fall into the start call.
        for (int i = 0; i < n; ++i)
            co_await NextFrame{};
        Mark("end");
    }
    Routine GameSeconds(float s) {
        co_await WaitForSeconds(s);
        Mark("game");
    }
    Routine RealSeconds(float s) {
        co_await WaitForRealSeconds(s);
        Mark("real");
    }
    Routine Child() {
        Mark("child-begin");
        co_await NextFrame{};
        co_await NextFrame{};
        Mark("child-end");
    }
    Routine Parent() {
        Mark("parent-begin");
        // The child runs at once up to its first wait, in the parent's frame, and the parent goes
        // on when the child has ended.
        co_await Child();
        Mark("parent-after");
    }
    Routine ImmediateChild() {
        Mark("quick");
        // Makes this a coroutine although it waits for nothing.
        co_return;
    }
    Routine ParentOfImmediate() {
        co_await ImmediateChild();
        Mark("parent-after");
    }
    // Never ends by itself. It waits before its first mark, so starting it notes nothing and each
    // later frame adds one tick.
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            Mark("tick");
        }
    }
    Routine Thrower() {
        // Puts the throw into a later frame, outside the start call.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    Routine Physics() {
        co_await NextPhysicsStep{};
        Mark("physics");
    }
    // The flag is read through the pointer while the routine waits, so it has to outlive the
    // routine.
    Routine Until(bool* flag) {
        auto wait = WaitUntil([flag] { return *flag; });
        co_await wait;
        Mark("until");
    }
};

class RoutineTest : public testsupport::EngineTest {
protected:
    Host* host = Make("host")->AddComponent<Host>();
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    host->StartRoutine(host->Frames(2));
    EXPECT_EQ(host->steps, std::vector<std::string>{"begin@0"});
    Frames(2);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"begin@0", "end@2"}));
}

TEST_F(RoutineTest, GameSecondsStallAtScaleZeroRealSecondsDoNot) {
    Time::SetTimeScale(0);
    host->StartRoutine(host->GameSeconds(0.1f));
    host->StartRoutine(host->RealSeconds(0.1f));
    Frames(30);
    // A tenth of a second is six frames at 60 a second, and the stopped game time does not delay
    // it.
    EXPECT_EQ(host->steps, std::vector<std::string>{"real@6"});
    Time::SetTimeScale(1);
    Frames(10);
    ASSERT_EQ(host->steps.size(), 2u);
    // Thirty frames at scale 0 counted for nothing; the six needed start after them, 30 + 6.
    EXPECT_EQ(host->steps[1], "game@36");
}

TEST_F(RoutineTest, ChildResumesParentInTheFrameItEnds) {
    host->StartRoutine(host->Parent());
    Frames(3);
    EXPECT_EQ(host->steps,
              (std::vector<std::string>{"parent-begin@0", "child-begin@0", "child-end@2", "parent-after@2"}));
}

TEST_F(RoutineTest, ChildThatEndsAtOnceDoesNotSuspendParent) {
    host->StartRoutine(host->ParentOfImmediate());
    EXPECT_EQ(host->steps, (std::vector<std::string>{"quick@0", "parent-after@0"}));
}

TEST_F(RoutineTest, StoppingParentStopsTheChildItAwaits) {
    auto handle = host->StartRoutine(host->Parent());
    // Stops the parent while the child is between its two waits, so neither "child-end" nor
    // "parent-after" may follow.
    Frames(1);
    handle.Stop();
    EXPECT_FALSE(handle.IsRunning());
    Frames(5);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"parent-begin@0", "child-begin@0"}));
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DisabledComponentKeepsRunningDeactivatedOrDestroyedObjectStops) {
    host->StartRoutine(host->Forever());
    host->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(host->steps.size(), 2u) << "disabling does not stop routines";
    // Off and on again with no frame between: the routine is stopped right at the deactivation and
    // does not come back with the object.
    host->Owner().SetActive(false);
    host->Owner().SetActive(true);
    Frames(2);
    EXPECT_EQ(host->steps.size(), 2u) << "deactivating the object stops them";

    host->StartRoutine(host->Forever());
    // The host pointer dangles once the object is destroyed, so the reference is what gets asked
    // afterwards.
    Ref<Host> ref = host;
    Destroy(&host->Owner());
    Frames(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    host->StartRoutine(host->Thrower());
    host->StartRoutine(host->Forever());
    Frames(2);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "boom"));
    // The endless routine is the one left; the exception took down just its own.
    EXPECT_EQ(engine.Routines().RunningCount(), 1u);
}

TEST_F(RoutineTest, PhysicsWaitNeedsAStep) {
    Time::SetTimeScale(0);
    host->StartRoutine(host->Physics());
    Frames(5);
    EXPECT_TRUE(host->steps.empty());
    Time::SetTimeScale(1);
    // No physics step ran in the five frames at scale 0, so the wait ends in frame 6.
    Frames(1);
    EXPECT_EQ(host->steps, std::vector<std::string>{"physics@6"});
}

TEST_F(RoutineTest, ConditionCheckedEachFrameAndAwaitingAHandle) {
    bool flag = false;
    auto handle = host->StartRoutine(host->Until(&flag));
    Frames(3);
    EXPECT_TRUE(host->steps.empty());
    // Set between frames 3 and 4, and noticed in frame 4.
    flag = true;
    Frames(1);
    EXPECT_EQ(host->steps, std::vector<std::string>{"until@4"});
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, InvokeRunsAfterItsGameDelayAndCanBeCancelled) {
    int calls = 0;
    host->Invoke([&] { ++calls; }, 0.5f, "count");
    // Adds 100 so that a call that slipped through would show in the count.
    host->Invoke([&] { calls += 100; }, 0.5f, "cancelled");
    host->CancelInvoke("cancelled");
    EXPECT_TRUE(host->IsInvoking("count"));
    // Half a second is 30 frames. The checks sit at 29 and 31, leaving a frame of room for
    // rounding in the summed time.
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(host->IsInvoking("count"));
}

TEST_F(RoutineTest, InvokeByNameCallsTheExposedOperation) {
    int calls = 0;
    host->ExposeOperation("Ping", [&] { ++calls; });
    host->Invoke("Ping", 0);
    // No operation has this name: one warning is logged, and the other call still runs.
    host->Invoke("Missing", 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
