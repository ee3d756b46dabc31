/*
 * Plays a timeline that drives its sibling panel by the path "../Panel" and checks the panel's
 * alpha and height, the playhead and the hooks one event receives. The event writes its hooks to a
 * journal owned by the fixture, which tests clear when they want to see only what comes next. The
 * playhead also counts in frames, 30 for the 0.5 s timeline. What the panel held before playing is
 * what Stop must bring back, whether the playhead got there by playing or by a jump.
 */
#include <gtest/gtest.h>

#include "AnimTestProbe.h"
#include "engine/anim/Timeline.h"
#include "engine/loop/Time.h"
#include "support/EngineFixture.h"

using namespace engine;
using animtest::Probe;

namespace {

// Writes its hooks to a journal.
class JournalEvent : public TimelineEvent {
public:
    // The path given to the base class makes the panel the event's target. The event keeps only a
    // pointer to the journal and does not own it.
    JournalEvent(float start_, float length_, std::vector<std::string>* out_)
        : TimelineEvent(start_, length_, "../Panel"), out(out_) {}
    // Counted from the event's own start, not the timeline's; -1 means no update has come yet.
    float lastUpdate = -1;

protected:
    void OnInitialize() override { out->push_back("init"); }
    void OnTrigger(float) override { out->push_back("trigger"); }
    void OnUpdate(float t) override {
        out->push_back("update");
        lastUpdate = t;
    }
    void OnPause() override { out->push_back("pause"); }
    void OnResume() override { out->push_back("resume"); }
    void OnStop() override { out->push_back("stop"); }
    void OnFinish() override { out->push_back("finish"); }

private:
    std::vector<std::string>* out;
};

// Runs of the same line count once, so the order reads plainly.
std::vector<std::string> Collapsed(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        // The empty check must come first, as back() needs an element.
        if (out.empty() || out.back() != l) out.push_back(l);
    }
    return out;
}

// A view with a panel and an "Intro" timeline on a child beside it: the panel fades in from alpha 0
// and rises from y -40 over 0.5 s; an event runs from 0.1 s to 0.3 s.
class TimelineTest : public testsupport::EngineTest {
protected:
    TimelineTest() {
        Object* view = Make("View");
        panel = Make("Panel", view);
        probe = panel->AddComponent<Probe>();
        // Alpha 0.3 and y 5 are neither start nor end values of the tracks, so a restored value
        // can't be mistaken for one a track wrote.
        probe->alpha = 0.3f;
        panel->SetLocalPosition({0, 5, 0});
        timeline = Make("IntroSequence", view)->AddComponent<Timeline>();
        // The builder adds to the timeline it is given, so a test can use another one later to
        // extend the same timeline.
        Timeline::Builder(*timeline)
            .Alpha("../Panel", AnimationCurve::Linear(0, 0, 0.5f, 1))
            .Float("../Panel", "position.y", {{0, -40}, {0.5f, 0}})
            .Event<JournalEvent>(0.1f, 0.2f, &journal);
        // The event was added last, so back() is the journal event and the cast holds. The
        // timeline keeps ownership.
        event = static_cast<JournalEvent*>(timeline->Events().back().get());
        timeline->OnFinished.Add([this](Timeline&) { ++finished; });
    }
    float Y() const { return panel->LocalPosition().y; }

    Object* panel;
    Probe* probe;
    Timeline* timeline;
    JournalEvent* event;
    std::vector<std::string> journal;
    int finished = 0;
};

TEST_F(TimelineTest, PlaysOnUnscaledTimeToTheEndWithHooksInOrder) {
    Time::SetTimeScale(0);  // a paused game
    timeline->Play();
    EXPECT_FLOAT_EQ(probe->alpha, 0) << "the start values show at once";
    // 0.25 s, half of the fade from 0 to 1.
    Frames(15);
    EXPECT_NEAR(probe->alpha, 0.5f, 0.02f);
    EXPECT_TRUE(timeline->IsPlaying());
    // 35 frames in all; the playhead must stop at 30 and not run past the end.
    Frames(20);
    EXPECT_FALSE(timeline->IsPlaying());
    EXPECT_FLOAT_EQ(probe->alpha, 1);
    EXPECT_FLOAT_EQ(Y(), 0);
    EXPECT_EQ(timeline->Length(), 30);
    EXPECT_EQ(timeline->Frame(), 30);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Collapsed(journal), (std::vector<std::string>{"init", "trigger", "update", "finish"}));
    EXPECT_FLOAT_EQ(event->lastUpdate, 0.2f) << "the last update is at the event's length";
    Time::SetTimeScale(1);
}

TEST_F(TimelineTest, GameTimeOptionFreezesAtTimeScaleZero) {
    Timeline::Builder(*timeline).GameTime();
    Time::SetTimeScale(0);
    timeline->Play();
    // The clock stands still at scale 0, so the time must be exactly 0, not merely small.
    Frames(10);
    EXPECT_EQ(timeline->Time(), 0);
    Time::SetTimeScale(1);
    Frames(10);
    EXPECT_GT(timeline->Time(), 0.1f);
}

TEST_F(TimelineTest, StopRewindsAndRestoresWhatTheTracksChanged) {
    // 12 frames are 0.2 s, inside the event's 0.1 to 0.3 s. The second pass also shows that a
    // stopped timeline can be played again, and that an event already finished still gets its
    // stop.
    for (int framesBeforeStop : {12, 40}) {  // mid-way, and after it finished
        journal.clear();
        timeline->Play();
        Frames(framesBeforeStop);
        timeline->Stop();
        EXPECT_FLOAT_EQ(probe->alpha, 0.3f) << framesBeforeStop;
        EXPECT_FLOAT_EQ(Y(), 5) << framesBeforeStop;
        EXPECT_EQ(timeline->Frame(), 0);
        EXPECT_FALSE(timeline->IsPlaying());
        EXPECT_EQ(journal.back(), "stop") << framesBeforeStop;
    }
    journal.clear();
    timeline->Stop();
    EXPECT_TRUE(journal.empty()) << "nothing was triggered since the last stop";
}

TEST_F(TimelineTest, PauseHoldsThePlayheadAndResumeGoesOn) {
    timeline->Play();
    // The playhead stands at 0.2 s, inside the event, so pause and resume must reach it.
    Frames(12);
    timeline->Pause();
    float t = timeline->Time();
    Frames(10);
    EXPECT_EQ(timeline->Time(), t);
    EXPECT_FALSE(timeline->IsPlaying());
    EXPECT_TRUE(timeline->IsPaused());
    timeline->Play();  // resumes, does not restart
    Frames(1);
    EXPECT_GT(timeline->Time(), t);
    // 43 frames played in all, enough to pass both the event's end and the timeline's.
    Frames(30);
    EXPECT_EQ(Collapsed(journal),
              (std::vector<std::string>{"init", "trigger", "update", "pause", "resume", "update", "finish"}));
}

TEST_F(TimelineTest, GoToLastFrameAppliesTheEndAndFiresNothing) {
    // Gets the init hook out of the way, so anything in the journal after the clear comes from the
    // jump.
    timeline->Initialize();
    journal.clear();
    timeline->GoToLastFrame();
    EXPECT_FLOAT_EQ(probe->alpha, 1);
    EXPECT_FLOAT_EQ(Y(), 0);
    EXPECT_EQ(timeline->Frame(), timeline->Length());
    EXPECT_FALSE(timeline->IsPlaying());
    Frames(5);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(finished, 0);

    timeline->Stop();
    EXPECT_FLOAT_EQ(probe->alpha, 0.3f) << "stop restores after a jump too";
    EXPECT_TRUE(journal.empty()) << "a jumped-over event was never triggered, so it is not stopped";

    timeline->Play();
    // 0.05 s, before the event starts at 0.1 s, so it has not been triggered when the jump passes
    // over it.
    Frames(3);
    journal.clear();
    timeline->GoToLastFrame();
    Frames(5);
    EXPECT_FALSE(timeline->IsPlaying()) << "a jump to the end while playing stops there";
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(finished, 0);
}

TEST_F(TimelineTest, GoToFrameShowsThatFrameAndPlayGoesOnFromThere) {
    // No Play is needed: the jump itself applies the tracks at 0.25 s, where alpha is 0.5.
    timeline->GoToFrame(15);
    EXPECT_NEAR(probe->alpha, 0.5f, 1e-4f);
    EXPECT_EQ(timeline->Frame(), 15);
    timeline->GoToFrame(1000);
    EXPECT_EQ(timeline->Frame(), 30) << "clamped to the length";

    timeline->GoToFrame(15);
    timeline->Play();
    // Frame 16 lies inside the event, which covers frames 6 to 18, so it must be updated though
    // its start was jumped over.
    Frames(1);
    EXPECT_EQ(timeline->Frame(), 16);
    EXPECT_EQ(journal.back(), "update") << "the running event picks up where the playhead is";

    timeline->GoToLastFrame();
    timeline->Play();
    EXPECT_EQ(timeline->Frame(), 0) << "play from the end starts over";
}

TEST_F(TimelineTest, LoopingReplaysEventsAndNeverFinishes) {
    timeline->Loop = true;
    timeline->Play();
    // Triggers fall at about frames 6, 36 and 66 and finishes at 18 and 48; the third finish would
    // come at 78. OnFinished stays silent because a loop has no end.
    Frames(70);  // 1.17 s of a 0.5 s timeline
    EXPECT_TRUE(timeline->IsPlaying());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "trigger"), 3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "finish"), 2);
    EXPECT_EQ(finished, 0);
}

TEST_F(TimelineTest, CallAndAudioEventsReachTheOwnersComponents) {
    Timeline::Builder(*timeline)
        .Call(0.05f, "../Panel", "Ping")
        .Audio(0.2f, "../Panel", "Whoosh")
        .Call(0.25f, "../Panel", "Missing");
    timeline->Loop = true;
    timeline->Play();
    // 0.75 s covers one and a half cycles: Ping at 0.05 and 0.55 s, Whoosh at 0.2 and 0.7 s.
    Frames(45);
    // An audio event arrives as the PlayAudio operation with the clip's name as its argument,
    // while a call arrives under its own name.
    EXPECT_EQ(probe->lines,
              (std::vector<std::string>{"op:Ping", "op:PlayAudio:Whoosh", "op:Ping", "op:PlayAudio:Whoosh"}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Timeline event 'Missing' has no receiver on 'Panel'"), 1);
}

}  // namespace
