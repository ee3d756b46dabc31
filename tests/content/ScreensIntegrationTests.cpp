// The screens of the game scene as a player meets them: the cover while loading, the title screen, a
// run with its head-up display, the pause menu, the settings with their confirmations, and the in-run
// pop-ups. Buttons are pressed with the mouse through the GUI, as on the desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/SectionTriggers.h"
#include "engine/anim/Timeline.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "game/AdSettings.h"
#include "game/GameTime.h"
#include "objects/StoreCube.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "player/GameInput.h"
#include "player/ItemDef.h"
#include "services/ServicesHost.h"
#include "support/GameFixture.h"
#include "ui/ComboView.h"
#include "ui/ConfirmExitView.h"
#include "ui/ConfirmResetView.h"
#include "ui/GameCenterDisabledView.h"
#include "ui/GuiToggle.h"
#include "ui/GuiTrack.h"
#include "ui/InGameStatsView.h"
#include "ui/InGameStoreItemView.h"
#include "ui/ItemGetView.h"
#include "ui/ItemsView.h"
#include "ui/PauseButtonView.h"
#include "ui/PauseView.h"
#include "ui/SaveNoticeView.h"
#include "ui/SettingsView.h"
#include "ui/Splash.h"
#include "ui/StartView.h"
#include "ui/WarningDialog.h"
#include "world/SectionTemplateLoader.h"
#include "world/Walker.h"

using engine::Object;
using engine::Vector3;

namespace {

// Holds the steps that the screen tests share: loading to the title or into a run, pressing
// buttons by mouse or key, and reading labels and focus. Several helpers contain fatal asserts,
// and such an assert leaves only the function it stands in, so callers wrap them in
// ASSERT_NO_FATAL_FAILURE to end the test as well.
class ScreensTest : public testsupport::GameTest {
protected:
    // A returning player, so the title screen shows once the game is ready and the cover has lifted.
    void LoadToTitle() {
        Save().SetTutorialComplete(true);
        // This has to come before Load, because it only leaves a hook in OnBuilt, which is of no
        // use once the scene is built.
        StartOutsideTheFrame();
        Load();
        ASSERT_TRUE(RunUntilReady());
        // RunWhile steps frames as long as the condition holds and gives false if the limit is
        // reached first, so the assert fails when the cover is still up.
        ASSERT_TRUE(RunWhile([this] { return views->Splash->Visible(); }, 120)) << "the cover lifts";
        Settle();
    }
    void LoadToRun() {
        ASSERT_NO_FATAL_FAILURE(LoadToTitle());
        game->StartRunDefault();
        Settle();
        ASSERT_TRUE(views->InGameStatsView->Visible());
    }
    // The replaced CameraFrame trigger is registered with the loader and not with this fixture, so
    // it would last beyond the test. Registering the section triggers again gives the next test
    // the usual ones.
    ~ScreensTest() override { game::RegisterSectionTriggers(); }
    // The title waits for the player only when the load snaps the camera: a character starting in the
    // entrance's camera frame gets the pan, and the run starts as it ends. The entrance of these tests
    // has no frame (until the areas are registered again).
    void StartOutsideTheFrame() {
        OnBuilt = [] { game::SectionTemplateLoader::RegisterTrigger("CameraFrame", [](Object&) {}); };
    }
    // Long enough for any intro or outro of the screens.
    void Settle() { Frames(40); }

    engine::Vector2 PixelOf(const Object& o) const {
        // Projects the object's world position through the GUI camera and drops the depth, which
        // leaves the pixel that the mouse events need.
        return gui->GuiCamera->WorldToScreenPoint(o.Position()).XY();
    }
    // A mouse click on the middle of a button, as the player makes it.
    void Tap(const game::GuiView* button) {
        ASSERT_TRUE(button);
        // Without this check a click on a hidden button would hit nothing, or whatever lies there
        // instead, and the test would fail later with a less clear message.
        ASSERT_TRUE(button->Owner().ActiveInHierarchy()) << button->Owner().Name() << " is not on screen";
        const engine::Vector2 at = PixelOf(button->Owner());
        feed.MouseMoved(at);
        feed.MouseButtonDown(engine::MouseButton::Left, at);
        // The press and the release get a frame each, so that the GUI sees the button go down and
        // come up as two changes. No Settle follows: some tests look at the state right after the
        // click, and the others settle themselves.
        Frames(1);
        feed.MouseButtonUp(engine::MouseButton::Left, at);
        Frames(1);
    }
    void Back() {
        engine.InjectBackRequest();
        Frames(1);
    }
    static std::string TextOf(const game::LocalizedText* text) {
        // The qualified call reads the string held by the TextRenderer base, whatever
        // LocalizedText itself declares under that name.
        return text ? text->engine::TextRenderer::Text() : "<none>";
    }
    static std::string LabelOf(const game::GuiView* button) {
        if (!button) return "<none>";
        const auto texts = button->Owner().GetComponentsInChildren<game::LocalizedText>(true);
        return texts.empty() ? "<none>" : TextOf(texts.front());
    }
    // Keys as the desktop maps them (arrows and Enter are controller actions), each pressed for a
    // frame and given time for what it opens: "left", "right", "up", "down", "enter", words apart.
    void Keys(const std::string& keys) {
        std::istringstream words(keys);
        for (std::string key; words >> key;) {
            const int action = key == "left"    ? 0
                               : key == "right" ? 1
                               : key == "up"    ? 2
                               : key == "down"  ? 3
                               : key == "enter" ? 5
                                                : -1;
            // An unknown word maps to -1 and stops here, so a typing error in a test is not passed
            // on as an action.
            ASSERT_GE(action, 0) << "no key " << key;
            feed.ActionDown(action);
            Frames(1);
            feed.ActionUp(action);
            Frames(1);
            // Settling after each key lets the next one reach the screen that this one opened. A
            // key takes 1 + 1 + 40 = 42 frames, so "up enter" takes 84.
            Settle();
        }
    }
    std::string Focused() const { return gui->FocusView() ? gui->FocusView()->Owner().Name() : "none"; }
    static bool Inside(const game::GuiView* view, const game::GuiView* screen) {
        // Climbs the parent chain from the view itself, so a screen counts as inside itself. With
        // no view the loop does not run and the answer is false, which makes a lost focus fail the
        // callers that expect it inside.
        for (const game::GuiView* v = view; v; v = v->Parent()) {
            if (v == screen) return true;
        }
        return false;
    }
    // A stand-in service dialog when the scene has none of its own.
    game::WarningDialog* Dialog() {
        // The dialog is made once and stored in views, so later calls return the same one.
        if (!views->WarningDialog) {
            Object* o = Make("WarningDialog", &gui->Owner());
            views->WarningDialog = o->AddComponent<game::WarningDialog>();
        }
        return views->WarningDialog.Get();
    }
};

TEST_F(ScreensTest, TheCoverStaysWhileTheGameLoadsAndComesBackWithARestart) {
    Save().SetTutorialComplete(true);
    StartOutsideTheFrame();
    Load();
    Frames(1);
    EXPECT_TRUE(views->Splash->Visible());
    EXPECT_FALSE(views->StartView->Visible());
    ASSERT_TRUE(RunUntilReady());
    ASSERT_TRUE(RunWhile([this] { return views->Splash->Visible(); }, 120));
    Settle();

    game::StartView* start = views->StartView.Get();
    EXPECT_TRUE(start->Visible());
    EXPECT_EQ(gui->FocusView(), start->PlayButton.Get());
    EXPECT_EQ(LabelOf(start->PlayButton.Get()), "PLAY");
    EXPECT_TRUE(start->OptionsButton->Owner().ActiveInHierarchy());
    EXPECT_TRUE(start->CharactersButton->Owner().ActiveSelf()) << "the character board opens from it";

    // A restart passes through the same unready phase as the first load, so the cover has to come
    // back and then lift within the same limit.
    game->Restart();
    Frames(2);
    EXPECT_TRUE(views->Splash->Visible()) << "the game is not ready while it restarts";
    ASSERT_TRUE(RunUntilReady());
    EXPECT_TRUE(RunWhile([this] { return views->Splash->Visible(); }, 120));
}

TEST_F(ScreensTest, WithoutInternetTheGameNeverGetsReadySoTheCoverStays) {
    Save().SetTutorialComplete(true);
    Load();
    game::ServicesHost::Instance().NoInternet = [] { return true; };
    // This is well beyond the 120 that other tests allow for the cover to lift after the game is
    // ready, so a cover that is merely slow to go would not pass.
    Frames(300);
    EXPECT_FALSE(game->Ready());
    EXPECT_TRUE(views->Splash->Visible());
    EXPECT_FALSE(views->StartView->Visible());
}

TEST_F(ScreensTest, APlayerBannedFromAdvertisingNeverSeesTheCover) {
    // The switch is static and would carry over into other tests. Tying it to a scope also turns
    // it off when a fatal assert returns early.
    struct BanSystem {
        BanSystem() { game::AdSettings::AdBlockSystemEnabled = true; }
        ~BanSystem() { game::AdSettings::AdBlockSystemEnabled = false; }
    } on;
    Save().SetAdBlocked(true);
    ASSERT_TRUE(Save().AdBlocked());
    Load();
    for (int i = 0; i < 60; ++i) {
        // Each frame is checked by itself, because a cover that flashed up for a single frame
        // would go unnoticed in one check at the end.
        Frames(1);
        ASSERT_FALSE(views->Splash->Visible()) << "frame " << i;
    }
}

// The game input asks the screens in front of it through the character's host, which the game
// object answers from the GUI.
TEST_F(ScreensTest, TheGameInputAsksTheGuiThroughTheHostWhatIsOnScreen) {
    ASSERT_NO_FATAL_FAILURE(LoadToTitle());
    const game::DiggerHost* host = game::DiggerHost::Find();
    // The hooks are called below, so a host with one of them unset has to stop the test here.
    ASSERT_TRUE(host && host->IsOverGui && host->RateUsVisible && host->StartPlayButtonVisible);
    // The pixel is worked out while the GUI still exists, since it is used again after the GUI has
    // been destroyed.
    const engine::Vector2 play = PixelOf(views->StartView->PlayButton->Owner());
    EXPECT_TRUE(host->IsOverGui(play));
    EXPECT_FALSE(host->IsOverGui({-1000, -1000}));
    EXPECT_FALSE(host->RateUsVisible());
    // Destroys the GUI at once, not at the end of a frame, so the next call meets a hook whose GUI
    // is already gone. The hook must notice that and answer false.
    engine::DestroyImmediate(&gui->Owner());
    EXPECT_FALSE(host->IsOverGui(play)) << "a GUI that is gone answers nothing";
}

TEST_F(ScreensTest, PlayOffersTheRunsAndTheClassicRunBringsTheHeadUpDisplay) {
    ASSERT_NO_FATAL_FAILURE(LoadToTitle());
    game::StartView* start = views->StartView.Get();
    ASSERT_NO_FATAL_FAILURE(Tap(start->PlayButton.Get()));
    Settle();
    EXPECT_FALSE(start->PlayButton->Owner().ActiveInHierarchy());
    EXPECT_EQ(LabelOf(start->DefaultPlayButton.Get()), "Classic run");
    ASSERT_NO_FATAL_FAILURE(Tap(start->HideButton.Get()));
    Settle();
    EXPECT_TRUE(start->PlayButton->Owner().ActiveInHierarchy()) << "the choice can be put away";
    EXPECT_FALSE(game->RunStarted());

    ASSERT_NO_FATAL_FAILURE(Tap(start->PlayButton.Get()));
    Settle();
    ASSERT_NO_FATAL_FAILURE(Tap(start->DefaultPlayButton.Get()));
    // Checked before settling: the click itself starts the run, and the title's outro plays
    // afterwards.
    EXPECT_TRUE(game->RunStarted());
    Settle();
    EXPECT_FALSE(start->Visible());
    // Asking for Hiding as well keeps a view that is already on its way out from passing as shown.
    for (const game::GuiView* v : std::vector<const game::GuiView*>{
             views->InGameStatsView.Get(), views->PauseButtonView.Get(), views->ItemsView.Get()})
        EXPECT_TRUE(v->Visible() && !v->Hiding()) << v->Owner().Name();

    game::InGameStatsView* hud = views->InGameStatsView.Get();
    game::Digger* player = game->Player();
    // Two gains in one frame make one pop with their sum.
    const int before = player->Coins;
    player->Coins += 2;
    player->Coins += 3;
    // The display compares the coins once per frame, so it sees only the total change: 2 + 3 gives
    // "+5", not two pops.
    Frames(1);
    EXPECT_EQ(TextOf(hud->CoinsText.Get()), std::to_string(before + 5));
    EXPECT_EQ(TextOf(hud->IncrementCoinsText.Get()), "+5");
    EXPECT_TRUE(hud->IsPlayingSingle(game::InGameStatsView::IncrementCoinsSequence));

    // Digging down: the metre counter follows the depth.
    ASSERT_TRUE(RunWhile(
        [this] {
            // The condition also drives the input: it asks for a move down each time it is
            // evaluated, and the run goes on until the saved score reaches 2 metres.
            game::GameInput::Instance().MoveDown();
            return Save().ScoreMeters() < 2;
        },
        600));
    // One more frame lets the display catch up with the score that ended the loop.
    Frames(1);
    EXPECT_EQ(TextOf(hud->MeterText.Get()), std::to_string(Save().ScoreMeters()) + " m");
    // Searching backwards from position 0 finds a plus sign only at the very start of the text.
    // The amount is left open, because it depends on how many metres the last change covered.
    EXPECT_EQ(TextOf(hud->IncrementMeterText.Get()).rfind('+', 0), 0u);
}

TEST_F(ScreensTest, ReloadingTheTitlePlaysItsOutroAndShowsItAgain) {
    ASSERT_NO_FATAL_FAILURE(LoadToTitle());
    game::StartView* start = views->StartView.Get();
    int shows = 0;
    start->Reload();
    EXPECT_TRUE(start->Hiding());
    EXPECT_FALSE(start->TouchEnabled());
    EXPECT_TRUE(start->IsPlayingSequence("Outro"));
    // A second request during the outro must neither cancel the reload nor leave the title hidden.
    start->Reload();
    // The lambda returns false in the first frame in which the intro plays, so the run stops
    // there. The checks below therefore see the title at the start of its intro, when it must
    // already be visible and accept touches.
    ASSERT_TRUE(RunWhile([&] {
        shows += start->IsPlayingSequence("Intro") ? 1 : 0;
        return shows == 0;
    }));
    EXPECT_TRUE(start->Visible());
    EXPECT_FALSE(start->Hiding());
    EXPECT_TRUE(start->TouchEnabled());
    Settle();
    EXPECT_EQ(gui->FocusView(), start->PlayButton.Get());

    game->StartRunDefault();
    Settle();
    ASSERT_FALSE(start->Visible());
    start->Reload();
    Settle();
    EXPECT_FALSE(start->Visible()) << "a hidden title stays hidden";
}

TEST_F(ScreensTest, AValueThatGoesDownIsWrittenWithoutAPop) {
    ASSERT_NO_FATAL_FAILURE(LoadToRun());
    game::InGameStatsView* hud = views->InGameStatsView.Get();
    game->Player()->Coins += 9;
    Frames(1);
    const std::string pop = TextOf(hud->IncrementCoinsText.Get());
    // The pop from the gain of 9 is stopped by hand. Otherwise the last check could not tell an
    // old pop that is still playing from a new one started by the loss.
    hud->StopSingle(game::InGameStatsView::IncrementCoinsSequence);
    game->Player()->Coins = 0;
    Frames(1);
    EXPECT_EQ(TextOf(hud->CoinsText.Get()), "0");
    EXPECT_EQ(TextOf(hud->IncrementCoinsText.Get()), pop) << "the last pop is left as it was";
    EXPECT_FALSE(hud->IsPlayingSingle(game::InGameStatsView::IncrementCoinsSequence));
}

TEST_F(ScreensTest, TheDepthCounterCopesWithTheLargestSavedDepths) {
    ASSERT_NO_FATAL_FAILURE(LoadToTitle());
    game::InGameStatsView* hud = views->InGameStatsView.Get();
    Save().SetScoreMeters(std::numeric_limits<int>::min());
    Frames(1);
    // The display writes the depth while the title is still up, and this value becomes the base
    // for the next difference.
    EXPECT_EQ(TextOf(hud->MeterText.Get()), std::to_string(std::numeric_limits<int>::min()) + " m");
    // The run starts at 0 m: a rise of 2^31 metres, which an int does not hold.
    game->StartRunDefault();
    Frames(1);
    EXPECT_EQ(TextOf(hud->MeterText.Get()), "0 m");
    // The rise is 0 - (-2147483648) = 2147483648, one more than the largest int, 2147483647. The
    // difference has to be taken in a wider type, or the text would not show this number.
    EXPECT_EQ(TextOf(hud->IncrementMeterText.Get()), "+2147483648");
}

TEST_F(ScreensTest, AFailedSaveIsToldOnScreenOnceUntilASaveWorksAgain) {
    ASSERT_NO_FATAL_FAILURE(LoadToRun());
    const auto notices = gui->Owner().GetComponentsInChildren<game::SaveNoticeView>(true);
    ASSERT_EQ(notices.size(), 1u);
    game::SaveNoticeView* notice = notices.front();
    Object* box = notice->Owner().Find("Box");
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->ActiveInHierarchy());
    const auto text = box->GetComponentsInChildren<game::LocalizedText>(true);
    ASSERT_EQ(text.size(), 1u);

    // The folder of the saved game is gone: saving fails.
    std::filesystem::remove_all(prefsDir.Path());
    Save().Save();
    Frames(1);
    EXPECT_TRUE(notice->Telling());
    EXPECT_TRUE(box->ActiveInHierarchy());
    EXPECT_EQ(TextOf(text.front()), "Your progress could not be saved");
    // The notice uses a sequence and its box, without becoming a visible screen, so the focus and
    // the run's display stay as they are.
    EXPECT_FALSE(notice->Visible()) << "a notice, not a screen that takes the focus";
    EXPECT_TRUE(views->InGameStatsView->Visible());

    // Failing again while it is up, or after it went, tells nothing new.
    Frames(60);
    // Remembers how far the notice has played. If the next failure started it afresh, its frame
    // number would drop below this one, so a larger number shows that it simply played on.
    const int frame = notice->GetSequence(game::SaveNoticeView::NoticeSequence)->Frame();
    Save().Save();
    Frames(1);
    EXPECT_GT(notice->GetSequence(game::SaveNoticeView::NoticeSequence)->Frame(), frame);
    ASSERT_TRUE(RunWhile([&] { return notice->Telling(); }, 400)) << "the notice goes by itself";
    EXPECT_FALSE(box->ActiveInHierarchy());
    Save().Save();
    Frames(1);
    EXPECT_FALSE(notice->Telling());

    // Once a save has worked, the next failure is told again.
    std::filesystem::create_directories(prefsDir.Path());
    // The success and the new failure follow each other without a frame between them. A notice
    // that only compared the save state from frame to frame would miss the success and stay
    // silent.
    Save().Save();
    std::filesystem::remove_all(prefsDir.Path());
    Save().Save();
    Frames(1);
    EXPECT_TRUE(notice->Telling());
}

TEST_F(ScreensTest, PowerUpIconsAreLaidOutByColumnsAndCentredOnTheirCount) {
    ASSERT_NO_FATAL_FAILURE(LoadToRun());
    game::InGameStatsView* hud = views->InGameStatsView.Get();
    game::Digger* player = game->Player();
    // Fixes the spacing that the positions in the table below are worked out with.
    hud->PowerUpSeparation = {0.4f, 0.4f};
    Object* icons = hud->PowerUps.Get();

    struct Case {
        int cols;
        std::vector<engine::Vector2> at;  // the five icons' local positions
    };
    // A positive column count wraps into rows, zero keeps everything in one row, and a negative
    // count stacks the icons downwards. With 4 columns, the icon at index 4 gets column 4 % 4 = 0
    // and row 4 / 4 = 1, hence {0, 0.4}.
    const std::vector<Case> cases{
        {4, {{0, 0}, {0.4f, 0}, {0.8f, 0}, {1.2f, 0}, {0, 0.4f}}},  // the fifth starts a row one step up
        {0, {{0, 0}, {0.4f, 0}, {0.8f, 0}, {1.2f, 0}, {1.6f, 0}}},
        {-1, {{0, 0}, {0, -0.4f}, {0, -0.8f}, {0, -1.2f}, {0, -1.6f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("columns " + std::to_string(c.cols));
        hud->PowerUpCols = c.cols;
        // Nothing active, then the first five items of the list.
        player->Armor = player->HardBoots = player->HitSidesWhenLanding = false;
        player->HitDistance = 0;
        player->Walker->AirControl = false;
        // The frame with nothing active is needed between cases: an unchanged set keeps its icons,
        // so without it the new column count would not be applied to them.
        Frames(1);
        EXPECT_TRUE(icons->Children().empty());
        player->Armor = player->HardBoots = player->HitSidesWhenLanding = true;
        player->HitDistance = 1;
        player->Walker->AirControl = true;
        Frames(1);
        ASSERT_EQ(icons->Children().size(), 5u);
        // The order in which the icons must appear. The names serve only to label failures, since
        // the icon objects are all called "Icon".
        const std::vector<std::string> names{"Armor", "HardBoots", "HeavyBoots", "FireWeapon", "Parachute"};
        for (size_t k = 0; k < 5; ++k) {
            const Object* icon = icons->Children()[k];
            EXPECT_EQ(icon->Name(), "Icon");
            EXPECT_NEAR(icon->LocalPosition().x, c.at[k].x, 1e-5f) << names[k];
            EXPECT_NEAR(icon->LocalPosition().y, c.at[k].y, 1e-5f) << names[k];
            EXPECT_FLOAT_EQ(icon->LocalScale().x, hud->PowerUpScale);
        }
        // The parent is shifted by half the width of one row of all the icons: 0.4 * (1 - 5) * 0.5
        // = -0.8. A single row from 0 to 1.6 then runs from -0.8 to 0.8. The shift uses the icon
        // count for the other column settings too.
        EXPECT_NEAR(icons->LocalPosition().x, 0.4f * (1 - 5) * 0.5f, 1e-5f);
    }

    // The same set keeps its icons; a dead character has none.
    engine::Ref<Object> first = hud->PowerUps->Children()[0];
    // The Ref turns false once its object is destroyed, so it would reveal icons that are rebuilt
    // in each frame even if the new ones looked the same.
    Frames(3);
    EXPECT_TRUE(first);
    player->IsDead = true;
    // Set together with IsDead, before a frame runs, so that the display does not see a dead
    // character without an offer and clear the icons too early.
    player->WaitingSave = true;
    Frames(1);
    EXPECT_EQ(icons->Children().size(), 5u) << "still shown while the save-me offer waits";
    player->WaitingSave = false;
    Frames(1);
    EXPECT_TRUE(icons->Children().empty());
}

TEST_F(ScreensTest, PauseStopsTheGameAndContinueOrTheBackRequestResumesIt) {
    ASSERT_NO_FATAL_FAILURE(LoadToRun());
    game::PauseView* pause = views->PauseView.Get();
    ASSERT_NO_FATAL_FAILURE(Tap(views->PauseButtonView->PauseButton.Get()));
    // The pause takes hold with the click, before the menu's intro has had time to play.
    EXPECT_TRUE(game::GameTime::Paused());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    // Settle counts frames and not game time, so it works while the time scale is 0.
    Settle();
    EXPECT_TRUE(pause->Visible());
    EXPECT_EQ(gui->FocusView(), pause->Continue.Get());
    EXPECT_FALSE(views->PauseButtonView->Visible());
    EXPECT_FALSE(views->InGameStatsView->Visible());
    EXPECT_EQ(LabelOf(pause->Restart.Get()), "Restart");

    Back();
    EXPECT_FALSE(game::GameTime::Paused());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    Settle();
    EXPECT_FALSE(pause->Visible());
    EXPECT_TRUE(views->PauseButtonView->Visible());
    EXPECT_TRUE(views->InGameStatsView->Visible());

    // In a run, a back request that no screen takes pauses.
    Back();
    EXPECT_TRUE(game::GameTime::Paused());
    Settle();
    ASSERT_NO_FATAL_FAILURE(Tap(pause->Continue.Get()));
    EXPECT_FALSE(game::GameTime::Paused());
    Settle();

    ASSERT_NO_FATAL_FAILURE(Tap(views->PauseButtonView->PauseButton.Get()));
    Settle();
    ASSERT_NO_FATAL_FAILURE(Tap(pause->Restart.Get()));
    // Only the start of the restart is checked, since the click sets it going at once.
    EXPECT_TRUE(game->Restarting());
}

TEST_F(ScreensTest, ThePauseStillIsDrawnOncePerPauseAndSoftenedOverTheFollowingFrames) {
    ASSERT_NO_FATAL_FAILURE(LoadToRun());
    game::PauseView* pause = views->PauseView.Get();
    Object* still = Make("Still", &pause->Owner());
    // Gives the menu a sprite to show the still on, so the test can check that the picture reaches
    // it.
    pause->Background = still->AddComponent<engine::SpriteRenderer>();
    game::PauseButtonView* button = views->PauseButtonView.Get();

    // Called directly and not through Tap, because Tap steps frames and each of them would use up
    // a blur pass before the full count could be checked.
    button->OnPause();
    std::shared_ptr<engine::RenderTexture> texture = pause->BackTexture;
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), ScreenWidth);
    EXPECT_EQ(texture->Height(), ScreenHeight);
    EXPECT_EQ(texture->DepthBits(), 24);
    EXPECT_EQ(pause->Background->Picture(), texture);
    EXPECT_EQ(pause->BlurPassesLeft(), pause->BlurPasses);
    // One pass is spent per frame, so this leaves exactly one. With 4 passes, for example, 3
    // frames would leave 4 - 3 = 1.
    Frames(pause->BlurPasses - 1);
    EXPECT_EQ(pause->BlurPassesLeft(), 1);
    // More frames than there are passes left: the count has to stop at 0 and not run below it.
    Frames(3);
    EXPECT_EQ(pause->BlurPassesLeft(), 0);
    // The blur step is the height of one pixel, as a fraction of the screen's height.
    EXPECT_FLOAT_EQ(pause->BlurMaterial->GetFloat("_Size"), 1.0f / ScreenHeight);
    EXPECT_TRUE(pause->BlurMaterial->HasProperty("_Aspect"));

    pause->OnContinue();
    Settle();
    // A second pause has to refill the pass count for its new still while drawing into the same
    // texture.
    button->OnPause();
    EXPECT_EQ(pause->BackTexture, texture) << "made on the first pause and kept";
    EXPECT_EQ(pause->BlurPassesLeft(), pause->BlurPasses);
}

TEST_F(ScreensTest, TheGameServiceButtonsUseTheServicesOrSayThatThereAreNone) {
    // The hooks set below capture this test's local variables by reference, so they must not be
    // called after it returns. Reset removes them, also when a fatal assert ends the test early.
    struct Restore {
        ~Restore() { game::ServicesHost::Reset(); }
    } restore;
    ASSERT_NO_FATAL_FAILURE(LoadToTitle());
    game::SettingsView* settings = views->SettingsView.Get();
    ASSERT_NO_FATAL_FAILURE(Tap(views->StartView->OptionsButton.Get()));
    Settle();

    // No game services: the notice, closed by a back request.
    game::ServicesHost::Instance().Games = {};
    // With the hooks empty, the button has to open the notice instead of calling a service.
    ASSERT_NO_FATAL_FAILURE(Tap(settings->Leaderboards.Get()));
    Settle();
    game::GameCenterDisabledView* notice = views->GameCenterDisabled.Get();
    EXPECT_TRUE(notice->Visible());
    EXPECT_EQ(gui->FocusView(), notice->BackButton.Get());
    Back();
    Settle();
    EXPECT_FALSE(notice->Visible());
    EXPECT_TRUE(settings->Visible());

    bool signedIn = false;
    std::vector<std::string> calls;
    game::ServicesHost::Instance().Games.LoggedIn = [&] { return signedIn; };
    game::ServicesHost::Instance().Games.Logout = [&] {
        calls.push_back("logout");
        signedIn = false;
    };
    game::ServicesHost::Instance().Games.LoadGooglePlayServices = [&](bool force,
                                                                      std::function<void()> done) {
        calls.push_back(force ? "sign in, forced" : "sign in");
        signedIn = true;
        // The callback runs before the hook returns, which is why the label can be checked right
        // after the click without settling.
        done();
    };
    game::ServicesHost::Instance().Games.ShowLeaderboard = [&](std::function<void()> done) {
        calls.push_back("leaderboard");
        done();
    };
    ASSERT_NO_FATAL_FAILURE(Tap(settings->GooglePlay.Get()));
    EXPECT_EQ(LabelOf(settings->GooglePlay.Get()), "Sign out");
    ASSERT_NO_FATAL_FAILURE(Tap(settings->Leaderboards.Get()));
    ASSERT_NO_FATAL_FAILURE(Tap(settings->GooglePlay.Get()));
    EXPECT_EQ(LabelOf(settings->GooglePlay.Get()), "Sign in");
    // The button must ask for a forced sign-in, and the leaderboard must open without another
    // sign-in, as the player is already signed in by then.
    EXPECT_EQ(calls, (std::vector<std::string>{"sign in, forced", "leaderboard", "logout"}));
    EXPECT_FALSE(notice->Visible());
}

TEST_F(ScreensTest, TheServiceDialogPutsThePauseMenuAndTheSettingsAsideUntilItCloses) {
    ASSERT_NO_FATAL_FAILURE(LoadToRun());
    game::WarningDialog* dialog = Dialog();
    ASSERT_NO_FATAL_FAILURE(Tap(views->PauseButtonView->PauseButton.Get()));
    Settle();
    ASSERT_NO_FATAL_FAILURE(Tap(views->PauseView->Options.Get()));
    Settle();
    // The settings open over the pause menu without closing it, so the dialog has two screens to
    // put aside and bring back.
    for (game::GuiView* screen :
         std::vector<game::GuiView*>{views->PauseView.Get(), views->SettingsView.Get()})
        ASSERT_TRUE(screen->Visible()) << screen->Owner().Name();

    dialog->Show();
    Frames(1);
    EXPECT_FALSE(views->PauseView->Visible()) << "hidden at once, without its outro";
    EXPECT_FALSE(views->SettingsView->Visible());
    Frames(5);
    dialog->Hide();
    Frames(1);
    EXPECT_TRUE(views->PauseView->Visible());
    EXPECT_TRUE(views->SettingsView->Visible());
    Frames(5);
    // WasVisible remembers that a screen was put aside for the dialog. It has to be cleared once
    // the screen is back, or a later dialog could reopen a screen that the player has closed in
    // the meantime.
    EXPECT_FALSE(views->PauseView->WasVisible);
    EXPECT_FALSE(views->SettingsView->WasVisible);

    // A screen that was already closed stays closed.
    views->SettingsView->HideAnimated();
    // Lets the outro finish, so that the settings are really closed when the dialog comes up.
    Settle();
    dialog->Show();
    Frames(2);
    dialog->Hide();
    Frames(2);
    EXPECT_FALSE(views->SettingsView->Visible());
}

TEST_F(ScreensTest, SettingsFromThePauseMenuGiveTheFocusBackWhenTheyClose) {
    ASSERT_NO_FATAL_FAILURE(LoadToRun());
    ASSERT_NO_FATAL_FAILURE(Tap(views->PauseButtonView->PauseButton.Get()));
    Settle();
    game::SettingsView* settings = views->SettingsView.Get();
    ASSERT_NO_FATAL_FAILURE(Tap(views->PauseView->Options.Get()));
    Settle();
    EXPECT_TRUE(settings->Visible());
    EXPECT_EQ(gui->FocusView(), settings->Leaderboards.Get());
    EXPECT_EQ(LabelOf(settings->GooglePlay.Get()), "Sign in");

    Back();
    Settle();
    EXPECT_FALSE(settings->Visible());
    EXPECT_TRUE(views->PauseView->Visible()) << "the back request closed only the settings";
    // The focus returns to the button that opened the settings, not to Continue, where it stands
    // when the pause menu opens.
    EXPECT_EQ(gui->FocusView(), views->PauseView->Options.Get());
    EXPECT_TRUE(game::GameTime::Paused());
}

TEST_F(ScreensTest, TheSoundSwitchStoresItsState) {
    ASSERT_NO_FATAL_FAILURE(LoadToTitle());
    ASSERT_NO_FATAL_FAILURE(Tap(views->StartView->OptionsButton.Get()));
    Settle();
    game::GuiToggle* sfx = views->SettingsView->SFX.Get();
    // The stored state is read, not assumed, and the checks below are written relative to it, so
    // the test holds whichever way the switch starts.
    const bool was = Save().SFX();
    EXPECT_EQ(sfx->Toggle, was);
    ASSERT_NO_FATAL_FAILURE(Tap(sfx));
    EXPECT_EQ(Save().SFX(), !was);
    EXPECT_EQ(sfx->Toggle, !was);
    // The two groups of parts must show opposite states, or the switch would look both on and off.
    EXPECT_EQ(sfx->ActiveParts[0]->ActiveSelf(), !was);
    EXPECT_EQ(sfx->InactiveParts[0]->ActiveSelf(), was);
}

TEST_F(ScreensTest, TheSixteenthPressOfTheHiddenButtonRevealsTheResetAndYesWipesTheSave) {
    ASSERT_NO_FATAL_FAILURE(LoadToTitle());
    game::SettingsView* settings = views->SettingsView.Get();
    ASSERT_NO_FATAL_FAILURE(Tap(views->StartView->OptionsButton.Get()));
    Settle();
    Object* reset = settings->ResetContainer.Get();
    // Fifteen presses stay one short of the number that reveals the reset.
    for (int i = 0; i < 15; ++i)
        ASSERT_NO_FATAL_FAILURE(Tap(settings->HiddenButton.Get()));
    EXPECT_FALSE(reset->ActiveSelf());
    ASSERT_NO_FATAL_FAILURE(Tap(settings->HiddenButton.Get()));
    EXPECT_TRUE(reset->ActiveSelf());

    // Showing the screen again hides the reset and restarts the count.
    Back();
    Settle();
    EXPECT_EQ(gui->FocusView(), views->StartView->OptionsButton.Get());
    ASSERT_NO_FATAL_FAILURE(Tap(views->StartView->OptionsButton.Get()));
    Settle();
    EXPECT_FALSE(reset->ActiveSelf());
    ASSERT_NO_FATAL_FAILURE(Tap(settings->HiddenButton.Get()));
    EXPECT_FALSE(reset->ActiveSelf());
    // Had the count gone on from the first visit, it would stand at 17 here, and the reset would
    // be showing.
    EXPECT_EQ(settings->hiddenCount, 1);

    // The press above already counts, so fifteen more make 1 + 15 = 16.
    for (int i = 0; i < 15; ++i)
        ASSERT_NO_FATAL_FAILURE(Tap(settings->HiddenButton.Get()));
    ASSERT_TRUE(reset->ActiveSelf());
    game::ConfirmResetView* confirm = views->ConfirmReset.Get();
    ASSERT_NO_FATAL_FAILURE(Tap(settings->Reset.Get()));
    Settle();
    EXPECT_TRUE(confirm->Visible());
    // The focus starts on No, so an Enter pressed by habit does not wipe the save.
    EXPECT_EQ(gui->FocusView(), confirm->NoButton.Get());
    // A back request answers no.
    Back();
    Settle();
    EXPECT_FALSE(confirm->Visible());
    EXPECT_TRUE(settings->Visible());
    EXPECT_EQ(gui->FocusView(), settings->Reset.Get());
    // LoadToTitle set this flag, so it serves as the marker for the saved game: still true after
    // No, false after the wipe.
    EXPECT_TRUE(Save().TutorialComplete());

    ASSERT_NO_FATAL_FAILURE(Tap(settings->Reset.Get()));
    Settle();
    ASSERT_NO_FATAL_FAILURE(Tap(confirm->YesButton.Get()));
    EXPECT_FALSE(Save().TutorialComplete()) << "the saved game is wiped";
    EXPECT_TRUE(game->Restarting());
    // No frames are added for an outro: both screens must be gone as soon as the restart begins.
    EXPECT_FALSE(settings->Visible());
    EXPECT_FALSE(confirm->Visible());
}

TEST_F(ScreensTest, ABackRequestOnTheTitleAsksBeforeQuittingAndAnotherOneAnswersNo) {
    ASSERT_NO_FATAL_FAILURE(LoadToTitle());
    game::ConfirmExitView* exit = views->ConfirmExit.Get();
    Back();
    Settle();
    EXPECT_TRUE(exit->Visible());
    // The focus starts on No here as well, so quitting takes a deliberate step to Yes.
    EXPECT_EQ(gui->FocusView(), exit->NoButton.Get());
    Back();
    Settle();
    EXPECT_FALSE(exit->Visible());
    EXPECT_FALSE(engine.QuitRequested());

    Back();
    Settle();
    ASSERT_NO_FATAL_FAILURE(Tap(exit->YesButton.Get()));
    // The click only leaves a request with the engine, which the test can read back while it goes
    // on running.
    EXPECT_TRUE(engine.QuitRequested()) << "the game presents itself as an Android phone";
}

TEST_F(ScreensTest, AComboPopUpFollowsTheLatestComboUntilItsTimelineEnds) {
    ASSERT_NO_FATAL_FAILURE(LoadToRun());
    game::ComboView* combo = views->ComboView.Get();
    const Vector3 first{1, -3, 0}, second{-1, -6, 0};
    combo->NotifyCombo(3, first);
    EXPECT_TRUE(combo->Visible());
    EXPECT_EQ(TextOf(combo->ComboText.Get()), "Combo ×3!");
    EXPECT_EQ(combo->ComboTextParent->Point, first);
    Frames(20);
    // Arrives while the first pop-up may still be playing. The text and the point have to change
    // over to the new combo, and nothing left from the first one may reset them.
    combo->NotifyCombo(4, second);
    Frames(2);
    EXPECT_EQ(TextOf(combo->ComboText.Get()), "Combo ×4!");
    EXPECT_EQ(combo->ComboTextParent->Point, second) << "the first combo's end does not stop the second";
    ASSERT_TRUE(RunWhile([&] { return combo->IsPlayingSequence(game::ComboView::ComboSequence); }, 120));
    // One more frame after the timeline has ended, for the view to notice the end and set its
    // point back to zero.
    Frames(1);
    EXPECT_EQ(combo->ComboTextParent->Point, Vector3::Zero());
}

TEST_F(ScreensTest, TheItemPopUpShowsTheItemsIconAndGoesAwayByItself) {
    ASSERT_NO_FATAL_FAILURE(LoadToRun());
    game::ItemGetView* pop = views->ItemGet.Get();
    pop->ShowAnimated(std::string("HardBoots"));
    EXPECT_TRUE(pop->Visible());
    EXPECT_TRUE(pop->IsPlayingSequence("Intro"));
    // A Ref and not a plain pointer: it turns false when the icon is destroyed, which the checks
    // below use to see that the old icon is gone.
    engine::Ref<Object> icon = pop->CurrentIcon();
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->ActiveInHierarchy());
    // The icon is a separate object placed beside the template, and the template itself stays
    // switched off.
    EXPECT_EQ(icon->Parent(), pop->IconTemplate->Parent());
    EXPECT_FALSE(pop->IconTemplate->ActiveSelf());

    // Shown while the first item is still up, so the pop-up has to replace the icon and change to
    // the other intro.
    pop->ShowAnimated(std::string("BombX3"));
    EXPECT_FALSE(icon) << "one icon at a time";
    EXPECT_TRUE(pop->IsPlayingSequence("IntroBomb"));
    ASSERT_TRUE(RunWhile([&] { return pop->Visible(); }, 120));

    // An item without an icon shows nothing, but takes the last icon away.
    pop->ShowAnimated(std::string("HardBoots"));
    icon = pop->CurrentIcon();
    // Takes the icon away from the item's definition, so that the next call has none to show. The
    // hard boots were shown just before, so there is an old icon to remove.
    game->GetItem("Armor")->Icon.Reset();
    pop->ShowAnimated(std::string("Armor"));
    EXPECT_FALSE(icon);
    EXPECT_EQ(pop->CurrentIcon(), nullptr);
}

TEST_F(ScreensTest, TheBombButtonShowsWithBombsAndStepsAsideForTheStoreCard) {
    ASSERT_NO_FATAL_FAILURE(LoadToRun());
    game::ItemsView* items = views->ItemsView.Get();
    game::InGameStoreItemView* card = views->InGameStoreItemView.Get();
    Object* button = items->BombsButton.Get();
    game::Digger* player = game->Player();
    Frames(1);
    EXPECT_FALSE(button->ActiveSelf());

    player->Bombs = 1;
    Frames(1);
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_TRUE(items->IsPlayingSequence("Intro"));
    EXPECT_FALSE(items->Counter->ActiveSelf()) << "no count for a single bomb";
    player->Bombs = 3;
    Frames(1);
    EXPECT_TRUE(items->Counter->ActiveSelf());

    Object* block = Make("StoreBlock");
    auto* cube = block->AddComponent<game::StoreCube>();
    cube->SetEnabled(false);  // with nobody beside it, it would hide the card itself
    // The bomb count stays at 3 while the card is up, so the button can only be giving way to the
    // card.
    card->ShowAnimated(cube);
    Frames(1);
    EXPECT_TRUE(items->IsPlayingSequence("Outro"));
    // The button has to stay active during its outro, as switching it off at once would cut the
    // animation short.
    EXPECT_TRUE(button->ActiveSelf()) << "until the outro ends";
    Settle();
    EXPECT_FALSE(button->ActiveSelf());

    card->HideAnimated(cube);
    Settle();
    EXPECT_FALSE(card->Visible());
    // The button returns without any change in the bomb count; the card going away is enough.
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_TRUE(items->Owner().Find("IntroSequence")->ActiveSelf());

    player->Bombs = 0;
    Settle();
    EXPECT_FALSE(button->ActiveSelf());
}

TEST_F(ScreensTest, TheStoreCardBelongsToTheBlockItShows) {
    ASSERT_NO_FATAL_FAILURE(LoadToRun());
    game::InGameStoreItemView* card = views->InGameStoreItemView.Get();
    auto* a = Make("StoreBlockA")->AddComponent<game::StoreCube>();
    auto* b = Make("StoreBlockB")->AddComponent<game::StoreCube>();
    // Shown and hidden by hand here: with nobody beside them, they would hide the card themselves.
    a->SetEnabled(false);
    // With both blocks disabled, only the calls below show or hide the card.
    b->SetEnabled(false);
    engine::Timeline* intro = card->GetSequence("Intro");

    card->ShowAnimated(a);
    Frames(5);
    // The intro's position after five frames. Starting it afresh would put its time back below
    // this value.
    const float played = intro->Time();
    ASSERT_GT(played, 0);
    card->ShowAnimated(a);
    EXPECT_GE(intro->Time(), played) << "the same block does not restart the intro";
    card->HideAnimated(b);
    // Enough frames for a whole outro, so a hide that was wrongly accepted would have taken effect
    // by now.
    Settle();
    EXPECT_TRUE(card->Visible()) << "another block cannot hide it";
    EXPECT_EQ(card->ShownCube(), a);

    // Walking from one block to the next while the card goes away.
    card->HideAnimated(a);
    // Fewer frames than an outro is given, so the second block is meant to arrive while the card
    // is still leaving. The end of that outro must not hide the card or clear its new owner.
    Frames(3);
    card->ShowAnimated(b);
    EXPECT_EQ(card->ShownCube(), b);
    Settle();
    // Hiding works again for the block that now owns the card, and it clears the owner as well.
    card->HideAnimated(b);
    Settle();
    EXPECT_FALSE(card->Visible());
    EXPECT_EQ(card->ShownCube(), nullptr);
}

// Keyboard and controller.

TEST_F(ScreensTest, TheFocusNeverReachesAButtonUnderTheOpenScreen) {
    ASSERT_NO_FATAL_FAILURE(LoadToTitle());
    game::SettingsView* settings = views->SettingsView.Get();
    game::StartView* start = views->StartView.Get();
    game::PauseView* pause = views->PauseView.Get();
    // Down from the last row of the settings is their back button, whatever lies under them there.
    auto walkToBack = [&](const char* over) {
        ASSERT_TRUE(settings->Visible()) << over;
        for (int i = 0; i < 3; ++i) {
            ASSERT_NO_FATAL_FAILURE(Keys("down"));
            // Checked after each key: a focus that slipped to a covered button and came back would
            // pass a single check at the end.
            EXPECT_TRUE(Inside(gui->FocusView(), settings)) << over << ": " << Focused();
        }
        EXPECT_EQ(gui->FocusView(), settings->Back.Get()) << over;
        ASSERT_NO_FATAL_FAILURE(Keys("enter"));
        EXPECT_FALSE(settings->Visible()) << over;
    };

    // Up goes from Play to the options button, and Enter opens the settings from there.
    ASSERT_NO_FATAL_FAILURE(Keys("up enter"));
    walkToBack("the title");
    // The title's Play button lies under the settings. If one of the keys had reached it, the run
    // choices would be open or a run would have started.
    EXPECT_FALSE(game->RunStarted());
    EXPECT_TRUE(start->PlayButton->Owner().ActiveInHierarchy()) << "the run choices stayed closed";
    EXPECT_EQ(gui->FocusView(), start->OptionsButton.Get());

    game->StartRunDefault();
    Settle();
    // No screen takes the back request in a run, so it pauses the game and brings up the menu for
    // the second walk.
    Back();
    Settle();
    ASSERT_NO_FATAL_FAILURE(Keys("down enter"));
    walkToBack("the pause menu");
    EXPECT_TRUE(game::GameTime::Paused()) << "the hidden Continue was never pressed";
    EXPECT_TRUE(pause->Visible());
    EXPECT_EQ(gui->FocusView(), pause->Options.Get());
}

TEST_F(ScreensTest, TheFocusGoesToTheScreenThatShowsAndBackToItsOpener) {
    ASSERT_NO_FATAL_FAILURE(LoadToTitle());
    // Without game services, so that the leaderboard button brings the notice.
    game::ServicesHost::Instance().Games = {};
    game::StartView* start = views->StartView.Get();
    game::SettingsView* settings = views->SettingsView.Get();
    game::GameCenterDisabledView* notice = views->GameCenterDisabled.Get();
    game::ConfirmExitView* exit = views->ConfirmExit.Get();
    struct Step {
        const char* keys;  // "back" is the back request
        const game::GuiView* focus;
    };
    // Each step starts from the focus that the one before it left behind, so the steps cannot be
    // reordered or run singly. "right enter", for example, needs the run choices that the first
    // "enter" opened.
    const Step steps[] = {
        {"enter", start->DefaultPlayButton.Get()},  // the run choices take the place of Play
        {"right enter", start->PlayButton.Get()},   // and the cross puts them away again
        {"up enter", settings->Leaderboards.Get()},
        {"down enter", notice->BackButton.Get()},  // no game services: the notice says so
        {"enter", settings->Achievements.Get()},   // closed, it gives the focus back to its opener
        {"back", start->OptionsButton.Get()},
        {"down", start->DailyTasksButton.Get()},  // straight below, in the bottom row
        {"back", exit->NoButton.Get()},
        {"enter", start->DailyTasksButton.Get()},
        {"up", start->PlayButton.Get()},
    };
    for (const Step& step : steps) {
        if (std::string(step.keys) == "back") {
            Back();
            Settle();
        } else {
            ASSERT_NO_FATAL_FAILURE(Keys(step.keys));
        }
        // A fatal assert, since after a wrong focus the remaining keys would press other buttons
        // and only add misleading failures.
        ASSERT_EQ(gui->FocusView(), step.focus) << "after " << step.keys << ": " << Focused();
    }
    EXPECT_FALSE(notice->Visible());
    EXPECT_FALSE(exit->Visible());
    ASSERT_NO_FATAL_FAILURE(Keys("enter enter"));
    EXPECT_TRUE(game->RunStarted()) << "Play, then the classic run";
}

TEST_F(ScreensTest, OnlyTheFocusedButtonShowsTheFocus) {
    ASSERT_NO_FATAL_FAILURE(LoadToTitle());
    game::StartView* start = views->StartView.Get();
    auto lit = [](const game::GuiButton* b) { return b->FocusLook && b->FocusLook->ActiveSelf(); };
    auto checkAll = [&](const char* when) {
        // Passing true takes in buttons on hidden screens too, so one that stays lit after its
        // screen has closed is also caught.
        for (const game::GuiButton* b : views->All->GetComponentsInChildren<game::GuiButton>(true)) {
            if (!b->Focusable) continue;
            EXPECT_TRUE(b->FocusLook) << b->Owner().Name() << " cannot show the focus";
            // The equality works both ways: the focused button must be lit, and the others must be
            // dark.
            EXPECT_EQ(lit(b), b == gui->FocusView()) << when << ": " << b->Owner().Name();
        }
    };
    checkAll("the title");
    EXPECT_TRUE(lit(start->PlayButton.Get()));
    ASSERT_NO_FATAL_FAILURE(Keys("up"));
    checkAll("up");
    EXPECT_TRUE(lit(start->OptionsButton.Get()));
    ASSERT_NO_FATAL_FAILURE(Keys("enter down"));
    checkAll("in the settings");

    // The mouse pointer over a button is no focus.
    feed.MouseMoved(PixelOf(views->SettingsView->Back->Owner()));
    Frames(1);
    checkAll("hovered");
}

TEST_F(ScreensTest, InARunTheMovesAreTheCharactersAndWhilePausedTheMenusAlone) {
    ASSERT_NO_FATAL_FAILURE(LoadToRun());
    game::Digger* player = game->Player();
    // In a menu these keys would move the focus and press a button. In a run they belong to the
    // character, so the pause button must get neither the focus nor the press.
    ASSERT_NO_FATAL_FAILURE(Keys("up enter"));
    EXPECT_FALSE(game::GameTime::Paused()) << "the focus went to the pause button: " << Focused();
    EXPECT_FALSE(Inside(gui->FocusView(), views->PauseButtonView.Get()));
    ASSERT_NO_FATAL_FAILURE(Keys("left"));
    EXPECT_EQ(player->LookDirection(), Vector3::Left());

    Back();
    Settle();
    ASSERT_TRUE(game::GameTime::Paused());
    // Position, depth and the look to the left are noted before the keys, so that an input leaking
    // through the pause shows up as a difference.
    const game::Coord at = player->Coord;
    const int metres = Save().ScoreMeters();
    // The downs would start or queue a strike, and the right would turn the character away from
    // the left.
    ASSERT_NO_FATAL_FAILURE(Keys("down down right"));
    EXPECT_FALSE(player->Hitting());
    EXPECT_FALSE(player->HasQueuedPress());
    EXPECT_EQ(player->LookDirection(), Vector3::Left());
    Back();
    // Gives a strike kept from the pause time to be carried out, as it would only show after play
    // has resumed.
    Frames(60);
    EXPECT_FALSE(game::GameTime::Paused());
    EXPECT_EQ(player->Coord.ToString(), at.ToString()) << "no strike was kept for the end of the pause";
    EXPECT_EQ(Save().ScoreMeters(), metres);
}

}  // namespace
