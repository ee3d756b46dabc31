/*
 * Drives animators frame by frame through a small state machine and checks states, parameters,
 * clip events and hooks. Tests set parameters or jump with Play, run frames, then read the
 * animator, the probe's lines or the captured log. Several replace the fixture's controller with
 * one built for a single feature. The last tests leave animators aside and check the system that
 * advances animated components: its installation, order and membership.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AnimTestProbe.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/loop/Time.h"
#include "support/EngineFixture.h"

using namespace engine;
using animtest::Probe;

namespace {

// Idle (1 s, loops, walks x from 0 to 1) <-> Run on "moving"; Run -> Fast when "speed" > 0.5;
// Run -> Hit on the trigger "hit"; Hit (0.5 s, events) -> Idle when played through.
ControllerRef MakeController() {
    // The clip moves x by one unit per second, so a test can read the play time off the object's
    // position.
    ClipRef idle = AnimationClip::Builder("idle").Loop().Float("", "position.x", {{0, 0}, {1, 1}}).Done();
    ClipRef run = AnimationClip::Builder("run").Loop().Length(0.5f).Done();
    ClipRef hit = AnimationClip::Builder("hit")
                      .Length(0.5f)
                      .Event(0.1f, "NoSuchOperation")
                      .Event(0.25f, "OnHitFrame", OperationArg{0, 0, "strike"})
                      .Done();
    // clang-format off
    return AnimatorController::Builder("test")
        .Trigger("hit").Bool("moving").Float("speed")
        .State("Idle", idle).State("Run", run).State("Fast", run).State("Hit", hit)
        .Transition("Idle", "Run").If("moving")
        .Transition("Run", "Idle").IfNot("moving")
        .Transition("Run", "Fast").Greater("speed", 0.5f)
        .Transition("Run", "Hit").If("hit")
        .Transition("Hit", "Idle").ExitTime(1)
        .Done();
    // clang-format on
}

// Gives each test a fresh object with a probe and an animator running the controller above. The
// probe sits on the animator's own object, where events and state hooks are delivered.
class AnimatorTest : public testsupport::EngineTest {
protected:
    AnimatorTest() {
        object = Make("hero");
        probe = object->AddComponent<Probe>();
        animator = object->AddComponent<Animator>();
        animator->SetController(MakeController());
    }
    // Whole frames for about that many seconds of game time.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    Object* object;
    Probe* probe;
    Animator* animator;
};

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionConsumesIt) {
    animator->SetTrigger("hit");
    Seconds(0.5f);
    EXPECT_TRUE(animator->IsInState("Idle")) << "no transition out of Idle tests the trigger";
    EXPECT_TRUE(animator->IsTriggerSet("hit"));

    animator->SetBool("moving", true);
    // One transition per frame: the first frame goes from Idle to Run, and only the second takes
    // the waiting trigger on to Hit.
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Run"));
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Hit"));
    EXPECT_FALSE(animator->IsTriggerSet("hit")) << "the transition took it";

    animator->SetTrigger("hit");
    animator->ResetTrigger("hit");
    // Jumps back to Run, where the trigger is tested. "moving" is still true, so nothing else
    // leads out of Run, and staying there shows that the reset worked.
    animator->Play("Run");
    Frames(2);
    EXPECT_TRUE(animator->IsInState("Run")) << "a reset trigger is gone";
}

TEST_F(AnimatorTest, TransitionsFollowBoolAndFloatConditions) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> set;
        const char* expected;
    };
    const Case cases[] = {
        {"bool on", [](Animator& a) { a.SetBool("moving", true); }, "Run"},
        {"float above threshold",
         [](Animator& a) {
             a.SetBool("moving", true);
             a.SetFloat("speed", 0.6f);
         },
         "Fast"},
        {"float at threshold is not greater",
         [](Animator& a) {
             a.SetBool("moving", true);
             a.SetFloat("speed", 0.5f);
         },
         "Run"},
    };
    for (const auto& c : cases) {
        // Returns state and parameters to their defaults between cases. This matters after the
        // second case: Fast has no transition out, so the third could not reach Run from there.
        animator->Rebind();
        c.set(*animator);
        // Reaching Fast takes two transitions, Idle to Run and Run to Fast, on separate frames;
        // the third frame is spare and would expose an unwanted further switch.
        Frames(3);
        EXPECT_EQ(animator->GetCurrentState().Name, c.expected) << c.name;
    }
    animator->Rebind();
    animator->SetBool("moving", true);
    Frames(2);
    animator->SetBool("moving", false);
    Frames(2);
    EXPECT_TRUE(animator->IsInState("Idle")) << "bool back off";
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipToPlayThrough) {
    animator->Play("Hit");
    // 0.4 s of a 0.5 s clip is a normalized time of 0.8, short of the exit time 1. The next 0.15 s
    // bring the total to 0.55 s, past the end.
    Seconds(0.4f);
    EXPECT_TRUE(animator->IsInState("Hit"));
    EXPECT_NEAR(animator->NormalizedTime(), 0.8f, 0.05f);
    Seconds(0.15f);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, ClipEventsCallOperationsByNameAndAnUnknownNameWarnsOnce) {
    animator->Play("Hit");
    // Longer than the 0.5 s clip, so both events fire and the animator is back in Idle before Hit
    // is played again.
    Seconds(0.6f);
    animator->Play("Hit");
    Seconds(0.6f);
    std::vector<std::string> ops;
    // Keeps only operation calls, as the probe also logs the state switches in the same list.
    for (const auto& l : probe->lines) {
        if (l.starts_with("op:")) ops.push_back(l);
    }
    EXPECT_EQ(ops, (std::vector<std::string>{"op:OnHitFrame:strike", "op:OnHitFrame:strike"}));
    // The unknown event was reached in both plays, yet there is a single warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "NoSuchOperation"));
}

TEST_F(AnimatorTest, EventsOfALoopingClipFireEveryCycleIncludingAtTimeZero) {
    ClipRef loop = AnimationClip::Builder("loop").Loop().Length(0.5f).Event(0, "Ping").Done();
    animator->SetController(AnimatorController::Builder("loop").State("Loop", loop).Done());
    // The clip wraps at 0.5 and 1.0 s; the next cycle would begin at 1.5 s. An event at time 0 has
    // to fire on the first entry as well as at each wrap.
    Seconds(1.2f);
    EXPECT_EQ(std::count(probe->lines.begin(), probe->lines.end(), "op:Ping"), 3) << "at 0, 0.5 and 1.0 s";
}

TEST_F(AnimatorTest, StateHooksRunOnTheObjectsComponentsAtEachSwitch) {
    Frames(1);
    animator->SetBool("moving", true);
    Frames(1);
    // No frame runs after this call, so the expected list also shows that Play runs the exit and
    // enter hooks at once.
    animator->Play("Hit");
    EXPECT_EQ(probe->lines,
              (std::vector<std::string>{"enter:Idle", "exit:Idle", "enter:Run", "exit:Run", "enter:Hit"}));
}

TEST_F(AnimatorTest, PlayJumpsAndSamplesAtTheGivenTime) {
    // The third argument is normalized time. One frame later x is 0.5 + 1/60, about 0.517, since
    // Idle lasts one second.
    animator->Play("Idle", 0, 0.5f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-5f);
    Frames(1);
    EXPECT_NEAR(object->LocalPosition().x, 0.5f + 1 / 60.0f, 1e-3f) << "the clip walks x with time";

    // Here the time is in seconds: 0.25 s into the 0.5 s clip is 0.5 normalized.
    animator->PlayInFixedTime("Hit", 0, 0.25f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-5f);

    // An unknown state leaves the current one alone, and asking for it twice logs one warning.
    animator->Play("Nowhere");
    animator->Play("Nowhere");
    EXPECT_TRUE(animator->IsInState("Hit"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Animator on 'hero' has no state 'Nowhere' on layer 0"), 1);
}

TEST_F(AnimatorTest, DisabledZeroSpeedOrPausedGameTimeDoesNotAdvance) {
    struct Case {
        const char* name;
        std::function<void()> stop;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"disabled", [&] { animator->SetEnabled(false); }, [&] { animator->SetEnabled(true); }},
        {"speed 0", [&] { animator->Speed = 0; }, [&] { animator->Speed = 1; }},
        {"time scale 0", [] { Time::SetTimeScale(0); }, [] { Time::SetTimeScale(1); }},
    };
    // Stops the disabled case from resetting the animator, so that all three cases test the same
    // thing: time stands still while the state stays Hit.
    animator->KeepStateOnDisable = true;
    for (const auto& c : cases) {
        animator->Play("Hit");
        c.stop();
        // Enough time for Hit to finish and fall back to Idle if the animator were advancing.
        Seconds(0.6f);
        EXPECT_TRUE(animator->IsInState("Hit")) << c.name;
        EXPECT_NEAR(animator->NormalizedTime(), 0, 1e-6f) << c.name;
        // Reached even when a check fails, because EXPECT does not return. The time scale is set
        // through a static function, not on this animator, and would otherwise slow the later
        // frames too.
        c.undo();
    }
}

TEST_F(AnimatorTest, SpeedParameterScalesTheState) {
    // A one-second clip makes normalized time equal to scaled seconds: 0.25 s at the parameter's
    // default of 2 gives 0.5.
    ClipRef clip = AnimationClip::Builder("c").Length(1).Done();
    animator->SetController(AnimatorController::Builder("s")
                                .Float("velocity", 2)
                                .State("Walk", clip)
                                .SpeedParameter("velocity")
                                .Done());
    Seconds(0.25f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 0.02f);
}

TEST_F(AnimatorTest, ReactivationReturnsToDefaultsUnlessAskedToKeepState) {
    animator->SetBool("moving", true);
    Frames(2);
    // No frame runs between reactivation and the checks, so they see what reactivation itself did.
    // By default it resets parameters along with the state.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->GetBool("moving"));

    animator->KeepStateOnDisable = true;
    animator->SetBool("moving", true);
    Frames(2);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(animator->IsInState("Run"));
}

TEST_F(AnimatorTest, SharedControllerKeepsStatePerAnimator) {
    Object* other = Make("other");
    auto* second = other->AddComponent<Animator>();
    second->SetController(animator->Controller());
    // Set on one animator only; if parameters or the current state lived in the shared controller,
    // the second would leave Idle as well.
    animator->SetBool("moving", true);
    Frames(2);
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_TRUE(second->IsInState("Idle"));
}

TEST_F(AnimatorTest, UnknownParametersWarnOncePerName) {
    animator->SetTrigger("hitUp");
    animator->SetTrigger("hitUp");
    // A wrong type counts as an unknown parameter: it warns and leaves the trigger unset. With one
    // warning for the repeated "hitUp", that makes two.
    animator->SetBool("hit", true);  // a trigger, not a bool
    EXPECT_FALSE(animator->IsTriggerSet("hit"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(AnimatorTest, LayersRunTheirOwnStates) {
    ClipRef blink = AnimationClip::Builder("blink").Length(1).Done();
    // States and transitions added after Layer belong to that layer, while parameters serve them
    // all: the trigger is declared before the layer and consumed in it. Idle has no clip, which a
    // state is allowed to lack.
    animator->SetController(AnimatorController::Builder("layers")
                                .Trigger("close")
                                .State("Idle")
                                .Layer("Eyes")
                                .State("Open", blink)
                                .State("Closed", blink)
                                .Transition("Open", "Closed")
                                .If("close")
                                .Done());
    animator->SetTrigger("close");
    // One frame is enough to start both layers and take the transition, so Open is entered and
    // left within it.
    Frames(1);
    EXPECT_EQ(animator->LayerCount(), 2);
    EXPECT_TRUE(animator->IsInState("Idle", 0));
    EXPECT_TRUE(animator->IsInState("Closed", 1));
    EXPECT_EQ(probe->lines,
              (std::vector<std::string>{"enter:Idle", "enter:Open@1", "exit:Open@1", "enter:Closed@1"}));
}

TEST_F(AnimatorTest, ControllerBuilderRejectsBrokenTransitions) {
    // Three of the four transitions are dropped with an error each: one to a state that does not
    // exist, one testing an undeclared parameter, and one with neither condition nor exit time.
    // The builder still returns a controller, holding just the last transition.
    auto c = AnimatorController::Builder("broken")
                 .Bool("b")
                 .State("A")
                 .State("B")
                 .Transition("A", "Missing")
                 .If("b")
                 .Transition("A", "B")
                 .If("nope")
                 .Transition("A", "B")
                 .Transition("A", "B")
                 .If("b")
                 .Done();
    EXPECT_EQ(c->Layers()[0].Transitions.size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

// The system itself.

class Counter : public AnimatedComponent {
public:
    // Shared by several counters to record who advanced first; when null, only steps is counted.
    std::vector<std::string>* order = nullptr;
    int steps = 0;
    void Advance(float) override {
        ++steps;
        if (order) order->push_back(Name());
    }
};

class AnimationSystemTest : public testsupport::EngineTest {};

TEST_F(AnimationSystemTest, InstallIsIdempotentAndGetInstallsOnDemand) {
    AnimationSystem& a = AnimationSystem::Get();
    // Get has already installed the system, so Install must hand back that same instance and not
    // add a second one.
    EXPECT_EQ(&AnimationSystem::Install(engine), &a);
    EXPECT_EQ(engine.GetSystem<AnimationSystem>(), &a);
}

TEST_F(AnimationSystemTest, AdvancesActiveMembersInRegistrationOrderAndDropsLeavers) {
    std::vector<std::string> order;
    // Created as b, a, c so that registration order differs from alphabetical order and from the
    // loop below.
    auto* b = Make("b")->AddComponent<Counter>();
    auto* a = Make("a")->AddComponent<Counter>();
    auto* c = Make("c")->AddComponent<Counter>();
    for (Counter* x : {a, b, c})
        x->order = &order;
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));

    // Three ways to leave: the owner deactivated, the component disabled and the object destroyed.
    a->Owner().SetActive(false);
    c->SetEnabled(false);
    Destroy(&b->Owner());
    Frames(2);
    EXPECT_EQ(AnimationSystem::Get().Count(), 0u);
    // Still 1 after two more frames, so both stopped advancing at once. Counter b is not read,
    // since its object was destroyed.
    EXPECT_EQ(a->steps, 1);
    EXPECT_EQ(c->steps, 1);
}

}  // namespace
