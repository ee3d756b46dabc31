/*
 * Drives a view of the interface through showing, hiding and its named timelines, and checks the
 * order in which things happen. The main fixture builds one view with four timelines and a plain
 * part, shows it, then empties the journal, so the journal holds only what a test itself causes.
 * Time moves only when a test asks for frames, so checks made between two calls see what the calls
 * did at once. Further tests cover routines that wait for a timeline, the view's bounds on screen
 * and views that arrive with a loaded scene. The last fixture has no GUI, so the view must build
 * one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "support/GuiFixture.h"
#include "ui/SettingsView.h"

using namespace engine;
using game::GuiView;
using testsupport::Recorded;

namespace {

class ViewTest : public testsupport::GuiTest {
protected:
    // A shown view with "Intro", "Outro" (0.25 s each), "A" and "B" (0.1 s) and one plain part.
    ViewTest() {
        Build([&] {
            view = AddView<Recorded<GuiView>>("Screen", nullptr, {100, 100, 200, 200});
            intro = AddSequence(*view, "Intro");
            outro = AddSequence(*view, "Outro");
            a = AddSequence(*view, "A", 0.1f);
            b = AddSequence(*view, "B", 0.1f);
            part = AddPart(*view);
        });
        // The journal is attached after the build and cleared after Show, so neither creation nor
        // this first showing turns up in a test's expectations.
        view->journal = &journal;
        view->Show();
        journal.Clear();
    }
    // Frames until the timeline has run out, plus one for the view to notice.
    void RunOut(float seconds = 0.25f) { Frames(static_cast<int>(seconds * 60) + 3); }

    Recorded<GuiView>* view = nullptr;
    Timeline *intro = nullptr, *outro = nullptr, *a = nullptr, *b = nullptr;
    Object* part = nullptr;
};

// Only a trailing "Sequence" is cut: "OutroSequence" becomes "Outro", "Sequence" alone becomes the
// empty key, and "MySequenceX" keeps its whole name.
TEST_F(ViewTest, TimelinesAreKeyedByChildNameWithoutTheSequenceSuffix) {
    GuiView* named = nullptr;
    Build([&] {
        named = AddView("Named");
        for (const char* child :
             {"OutroSequence", "Sequence", "MySequenceX", "Down", "DownSequence", "sequence"}) {
            Object* o = Make(child, &named->Owner());
            o->AddComponent<Timeline>();
        }
        AddPart(*named, "Panel");
    });
    std::vector<std::string> keys;
    // Key and object name are joined so that the clash shows: "Down" and "DownSequence" share the
    // key "Down", and the object's name tells which of the two was kept. The expected list is in
    // sorted order of the keys, capitals before small letters, not in the order of the children.
    for (const auto& [key, timeline] : named->Sequences())
        keys.push_back(key + "=" + timeline->Owner().Name());
    // A later child with the same key replaces the earlier; the suffix is case-sensitive.
    EXPECT_EQ(keys, (std::vector<std::string>{"=Sequence", "Down=DownSequence", "MySequenceX=MySequenceX",
                                              "Outro=OutroSequence", "sequence=sequence"}));
    for (const auto& [key, timeline] : named->Sequences())
        EXPECT_FALSE(timeline->Owner().ActiveSelf()) << key;
    // Children that carry a timeline are left out of the content, which leaves the panel alone.
    ASSERT_EQ(named->ContentChildren().size(), 1u);
    EXPECT_EQ(named->ContentChildren()[0]->Name(), "Panel");
}

TEST_F(ViewTest, HideAnimatedTwiceHidesOnceWhenOutroEnds) {
    view->HideAnimated();
    view->HideAnimated();
    EXPECT_TRUE(view->Hiding());
    EXPECT_FALSE(view->TouchEnabled());
    EXPECT_TRUE(view->IsPlayingSequence("Outro"));
    EXPECT_TRUE(part->ActiveSelf()) << "the parts stay until the outro ends";
    // 18 frames outlast the 15 of the outro. Both hide requests were made before it ended, yet the
    // journal may hold a single hide.
    RunOut();
    EXPECT_EQ(journal.Only("hide"), std::vector<std::string>{"Screen"});
    EXPECT_FALSE(view->Visible());
    EXPECT_FALSE(view->Hiding());
    EXPECT_FALSE(part->ActiveSelf());
    EXPECT_TRUE(view->Owner().ActiveSelf()) << "a hidden view's own object stays on";

    // From here the view is already hidden. The journal is not cleared, so the list must still
    // hold just the first hide.
    view->HideAnimated();
    RunOut();
    EXPECT_EQ(journal.Only("hide"), std::vector<std::string>{"Screen"})
        << "a hidden view is not hidden again";
}

TEST_F(ViewTest, ShowAnimatedDuringOutroCompletesTheHideThenPlaysIntro) {
    view->HideAnimated();
    // Three of the outro's 15 frames pass, so the hide is still pending when the show arrives.
    Frames(3);
    view->ShowAnimated();
    // The show is noted first and the hide after it, with no frame between, so the pending hide is
    // completed inside ShowAnimated. Were it left pending, it could hide the view again after it
    // had been shown.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Screen:show-animated", "Screen:hide"}));
    EXPECT_TRUE(view->Visible());
    EXPECT_FALSE(view->Hiding());
    EXPECT_TRUE(view->TouchEnabled());
    EXPECT_TRUE(part->ActiveSelf());
    EXPECT_TRUE(view->IsPlayingSequence("Intro"));
    EXPECT_FALSE(outro->Owner().ActiveSelf());
    // Runs past the time at which the interrupted outro would have ended, to catch a second, late
    // hide.
    RunOut();
    EXPECT_EQ(journal.Only("hide"), std::vector<std::string>{"Screen"});
}

TEST_F(ViewTest, PlayingAnotherTimelineFiresTheFirstOnesEndActionFirst) {
    std::vector<std::string> events;
    // The end action looks at B while it runs, so the text it records tells whether A was ended
    // before or after B started.
    view->Play("A",
               [&] { events.push_back(view->IsPlayingSingle("B") ? "A ended after B began" : "A ended"); });
    view->Play("B", [&] { events.push_back("B ended"); });
    // No frame has run since Play("B"), so A's end action must fire within that call and not on a
    // later update.
    EXPECT_EQ(events, std::vector<std::string>{"A ended"});
    EXPECT_FALSE(a->Owner().ActiveSelf());
    RunOut(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"A ended", "B ended"}));
    EXPECT_EQ(view->CurrentSequence(), b) << "a finished timeline stays current";
    EXPECT_TRUE(b->Owner().ActiveSelf());
    // B stays current and its object stays on after the end, so further frames could fire its
    // action again if it were not dropped after the first time.
    RunOut(0.1f);
    EXPECT_EQ(events.size(), 2u) << "the end action runs once";
}

TEST_F(ViewTest, GoToLastFrameFiresNothing) {
    int ended = 0;
    // A is still running when B is sent to its last frame, so the single count comes from A being
    // stopped. B has no end action of its own here, and the frames that follow must not raise the
    // count.
    view->Play("A", [&] { ++ended; });
    view->GoToLastFrame("B");
    EXPECT_EQ(ended, 1) << "going to a frame stops the current timeline first";
    RunOut(0.1f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(view->CurrentSequence(), b);
    // The frame index runs from 0 to Length() inclusive: the last frame is Length() itself, not
    // one less.
    EXPECT_EQ(b->Frame(), b->Length());
    EXPECT_FALSE(b->IsPlaying());
    view->GoToFirstFrame("A");
    EXPECT_EQ(view->CurrentSequence(), a);
    EXPECT_EQ(a->Frame(), 0);
}

TEST_F(ViewTest, ShowAndHideLeaveRunningTimelinesAlone) {
    // Two ways of playing side by side: Play makes the timeline the view's current one, while
    // PlaySingle runs A beside it without replacing it. No frame passes in this test, so neither
    // can end by itself.
    view->Play("Intro");
    view->PlaySingle("A");
    view->Hide();
    EXPECT_TRUE(view->IsPlayingSequence("Intro"));
    EXPECT_TRUE(view->IsPlayingSingle("A"));
    EXPECT_FALSE(view->IsPlayingSequence("A")) << "a single timeline is not the current one";
    view->Show();
    EXPECT_TRUE(view->IsPlaying());
    // StopSingle ends A and switches its object off while the current timeline goes on.
    view->StopSingle("A");
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_TRUE(view->IsPlayingSequence("Intro"));
}

// Makes the end of PlayInRoutine visible: done turns true only once the awaited routine has
// returned. The view and the name must be set before Run is started.
class PlayInRoutineProbe : public Component {
public:
    GuiView* view = nullptr;
    std::string name;
    bool done = false;
    Routine Run() {
        co_await view->PlayInRoutine(name);
        done = true;
    }
};

TEST_F(ViewTest, MissingTimelineLogsAndPlayInRoutineEndsAtOnce) {
    auto* probe = Make("Probe")->AddComponent<PlayInRoutineProbe>();
    probe->view = view;
    probe->name = "Nope";
    probe->StartRoutine(probe->Run());
    // One frame is enough when the name is unknown: the wait must end even though there is no
    // timeline whose end could release it.
    Frames(1);
    EXPECT_TRUE(probe->done);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Trying to play sequence Nope in Screen"));
    EXPECT_EQ(view->CurrentSequence(), nullptr);

    // The same probe with a timeline that exists: A lasts 6 frames, so after 2 the routine still
    // waits, and 9 more carry it past the end.
    probe->done = false;
    probe->name = "A";
    probe->StartRoutine(probe->Run());
    Frames(2);
    EXPECT_FALSE(probe->done);
    RunOut(0.1f);
    EXPECT_TRUE(probe->done);
}

TEST_F(ViewTest, BoundsAreTheColliderOnScreenOrNowhere) {
    view->UpdateBounds(*camera);
    // The view was made at 100, 100 with a size of 200 by 200, so the centre is 100 + 200 / 2 =
    // 200 and the extents are half the size, 100.
    EXPECT_NEAR(view->Bounds().Center.x, 200, 1e-3);
    EXPECT_NEAR(view->Bounds().Center.y, 200, 1e-3);
    EXPECT_NEAR(view->Bounds().Extents.x, 100, 1e-3);
    EXPECT_NEAR(view->Bounds().Extents.y, 100, 1e-3);

    // Views without usable bounds share this one value, a fixed centre with no extent, so it can
    // be compared exactly.
    const Bounds nowhere{GuiView::NowhereCenter, Vector3::Zero()};
    view->SetTouchEnabled(false);  // switches the collider off
    view->UpdateBounds(*camera);
    EXPECT_EQ(view->Bounds(), nowhere);
    // Touch is switched on again first, so that the position alone accounts for the next result.
    view->SetTouchEnabled(true);
    view->Owner().SetPosition({1, 1, -15.1f});  // behind the camera's near plane
    view->UpdateBounds(*camera);
    EXPECT_EQ(view->Bounds(), nowhere);

    GuiView* bare = nullptr;
    // This view is given no rectangle, unlike the fixture's own.
    Build([&] { bare = AddView("Bare"); });
    bare->UpdateBounds(*camera);
    EXPECT_EQ(bare->Bounds(), nowhere);
}

TEST_F(ViewTest, ViewsOfALoadedViewSceneFillTheFieldNamedLikeTheirSceneAndStartHidden) {
    struct Case {
        const char* scene;
        bool settings;  // the root is a SettingsView, else a plain view
        bool assigned;
        bool error;
    };
    // The three outcomes: a root of the type the field wants is assigned; a plain view under the
    // name ConfirmExit is refused with an error; Levels loads without one. The comparison with the
    // field is made only where a field of the scene's name exists.
    for (const Case& c : {Case{"SettingsView", true, true, false}, Case{"ConfirmExit", false, false, true},
                          Case{"Levels", false, false, false}}) {
        GuiView* loaded = nullptr;
        // The builder runs inside LoadNow and hands the new view back through the captured
        // variable, which is null again for each case.
        engine.Scenes().Register(c.scene, [&](Scene&) {
            Object* o = Object::Create(c.scene);
            loaded = c.settings ? o->AddComponent<game::SettingsView>() : o->AddComponent<GuiView>();
            Object::Create("Part", o);
        });
        log.Clear();
        engine.Scenes().LoadNow(c.scene, LoadSceneMode::Additive);
        ASSERT_NE(loaded, nullptr);
        EXPECT_FALSE(loaded->Visible()) << c.scene;
        EXPECT_FALSE(loaded->Owner().GetChild(0)->ActiveSelf()) << c.scene;
        if (views->Has(c.scene)) {
            EXPECT_EQ(views->Get(c.scene) == loaded, c.assigned) << c.scene;
        }
        EXPECT_EQ(log.Count(LogLevel::Error) > 0, c.error) << c.scene;
    }
    // Pins the number of named fields, so adding or removing one means changing this figure too.
    EXPECT_EQ(views->FieldNames().size(), 38u);
}

// A view tried on its own, with no GUI around it, gets a GUI of its own and shows itself.
class ViewStandaloneTest : public testsupport::EngineTest {};

TEST_F(ViewStandaloneTest, ARootViewWithoutAGuiBuildsATestGui) {
    Object* o = Make("Lonely");
    o->SetPosition({2, 3, 0});
    GuiView* view = nullptr;
    {
        // The batch closes before the checks, and no frame runs between them, so the GUI must
        // exist as soon as view and part are created. The view itself stays hidden until the
        // frames further down.
        CreationBatch batch;
        view = o->AddComponent<GuiView>();
        Make("Part", o);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Create test Gui"));
    ASSERT_TRUE(game::Gui::HasInstance());
    game::Gui& gui = game::Gui::Instance();
    EXPECT_EQ(o->Parent(), &gui.Owner());
    ASSERT_TRUE(gui.GuiCamera);
    // The camera takes its x and y from the view at 2, 3 and stands at z -15, which puts the
    // lonely view in the middle of the picture.
    EXPECT_EQ(gui.GuiCamera->Owner().Position(), Vector3(2, 3, -15));
    EXPECT_NE(gui.Owner().GetComponent<AudioListener>(), nullptr);
    EXPECT_FALSE(view->Visible());
    Frames(2);
    EXPECT_TRUE(view->Visible());
    engine.Scenes().DestroyAll();
}

}  // namespace
