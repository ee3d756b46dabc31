/*
 * Checks how the GUI hands input to views: touches and the mouse, submit, focus moves and the back
 * request. Input goes in through the fixture, the GUI picks a view and may let it grab the touch,
 * and recorded views and buttons write what reaches them as "name:event" lines into one shared
 * journal that the tests compare. Click actions are logged apart from it, so a dispatched touch
 * can be told from a completed click. Several tests end with a further touch to show that no grab
 * was left behind to block it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "support/GuiFixture.h"
#include "ui/BombButton.h"
#include "ui/ItemsView.h"

using namespace engine;
using game::Gui;
using game::GuiButton;
using game::GuiView;
using testsupport::Recorded;

namespace {

// A panel with two buttons side by side; the top of the screen is empty space.
class GuiDispatchTest : public testsupport::GuiTest {
protected:
    static constexpr Rect PanelRect{60, 400, 600, 500};
    static constexpr Rect ARect{100, 500, 200, 100};
    static constexpr Rect BRect{400, 500, 200, 100};
    static constexpr Vector2 Empty{360, 1200};

    GuiDispatchTest() {
        Build([&] {
            panel = AddView<Recorded<GuiView>>("Panel", nullptr, PanelRect);
            a = AddButton<Recorded<GuiButton>>("A", &panel->Owner(), ARect);
            b = AddButton<Recorded<GuiButton>>("B", &panel->Owner(), BRect);
        });
        // The journals are attached only after the build; tests that expect an empty journal rely
        // on nothing in the setup, Show included, writing a line.
        for (Recorded<GuiButton>* button : {a, b}) {
            button->journal = &journal;
            button->Click = [this, button] { clicks.push_back(button->Owner().Name()); };
        }
        panel->journal = &journal;
        panel->Show();
    }

    Recorded<GuiView>* panel = nullptr;
    Recorded<GuiButton>* a = nullptr;
    Recorded<GuiButton>* b = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(GuiDispatchTest, SecondFingerWhileOneIsGrabbedBeginsNothingButItsEndIsDispatched) {
    TouchDown(1, Centre(ARect));
    TouchDown(2, Centre(BRect));
    EXPECT_EQ(journal.Only("began"), std::vector<std::string>{"A"}) << "the second finger began nothing";
    EXPECT_EQ(gui->FindGrabTouch(1), nullptr) << "and grabbed nothing";

    journal.Clear();
    TouchUp(2, Centre(BRect));
    // B was never pressed, so it passes the end on to its parent, for which it is not inside.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"B:ended-inside", "Panel:ended-outside"}));
    TouchUp(1, Centre(ARect));
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

// Nothing is grabbed at the start, so the end goes to the view under the finger; B was not pressed
// and passes it to the panel, and no click follows.
TEST_F(GuiDispatchTest, TouchFromEmptySpaceEndingOnAButtonIsNoClick) {
    TouchDown(1, Empty);
    EXPECT_TRUE(journal.lines.empty());
    TouchMove(1, Centre(BRect));
    TouchUp(1, Centre(BRect));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"B:ended-inside", "Panel:ended-outside"}));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(GuiDispatchTest, GrabbedTouchEndingOutsideGoesToItsButtonAndIsReleased) {
    std::vector<std::string> ups;
    a->Up = [&] { ups.push_back("A"); };
    TouchDown(1, Centre(ARect));
    EXPECT_TRUE(gui->TouchHandled());
    TouchMove(1, Empty);
    TouchUp(1, Empty);
    // The end goes to A because it holds the grab, though the finger is no longer over it; Up
    // still runs, Click does not.
    EXPECT_EQ(journal.Only("ended-outside"), std::vector<std::string>{"A"});
    EXPECT_EQ(ups, std::vector<std::string>{"A"});
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(gui->IsGrabbingAny());
    EXPECT_FALSE(gui->TouchHandled());

    TouchDown(3, Centre(BRect));
    TouchUp(3, Centre(BRect));
    EXPECT_EQ(clicks, std::vector<std::string>{"B"}) << "the next touch is not refused";
}

TEST_F(GuiDispatchTest, MouseIsTouchZeroWithHoverUntilTheFirstRealTouch) {
    MouseMove(Centre(ARect));
    MouseMove(Centre(BRect));
    // The newly entered view gets its hover before the old one loses its own, and the order of the
    // lines is part of the check.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"A:hover", "B:hover", "A:unhover"}));
    EXPECT_EQ(gui->Hover(), b);
    Click(Centre(ARect));
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});

    // One real touch is enough to switch the mouse off; "B" in the list below comes from this
    // touch, "A" from the earlier mouse click.
    TouchDown(1, Centre(BRect));
    TouchUp(1, Centre(BRect));
    journal.Clear();
    Click(Centre(ARect));
    MouseMove(Centre(BRect));
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"})) << "the mouse no longer clicks";
    EXPECT_TRUE(journal.lines.empty()) << "nor hovers";
}

TEST_F(GuiDispatchTest, TouchesLostWithTheWindowFocusAreCancelledAndReleased) {
    TouchDown(1, Centre(ARect));
    feed.CancelAllTouches();
    Frames(1);
    EXPECT_EQ(journal.Only("cancel"), std::vector<std::string>{"A"});
    EXPECT_FALSE(a->Pressed());
    EXPECT_FALSE(gui->IsGrabbingAny());
    TouchDown(2, Centre(BRect));
    TouchUp(2, Centre(BRect));
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
}

TEST_F(GuiDispatchTest, LosingTheWindowFocusLetsGoOfAMousePressWithoutAClick) {
    MouseDown(Centre(ARect));
    engine.InjectAppFocus(false);
    Frames(1);
    EXPECT_EQ(journal.Only("cancel"), std::vector<std::string>{"A"});
    EXPECT_FALSE(gui->IsGrabbingAny());
    // The mouse button is still down when the window loses the focus; its later release finds no
    // grab and must not count as a click.
    MouseUp(Centre(ARect));
    EXPECT_TRUE(clicks.empty());
    Click(Centre(BRect));
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
}

TEST_F(GuiDispatchTest, FindViewInPositionSkipsBrokenPointsAndUntouchableViews) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Each point breaks one axis only, with infinity of either sign or with NaN, while the other
    // coordinate stays within the panel's range; the answer has to be no view.
    for (Vector3 p : {Vector3{inf, 500, 0}, Vector3{200, -inf, 0}, Vector3{-inf, 550, 0},
                      Vector3{nan, 550, 0}, Vector3{200, nan, 0}})
        EXPECT_EQ(gui->FindViewInPosition(p), nullptr) << p.x << ", " << p.y;

    const Vector3 onA{200, 550, 0};
    EXPECT_EQ(gui->FindViewInPosition(onA), a);
    panel->SetTouchEnabled(false);  // the panel's collider goes too, and A is below a closed parent
    EXPECT_EQ(gui->FindViewInPosition(onA), nullptr);
    panel->SetTouchEnabled(true);
    gui->SetOnlyTouchView(b);
    EXPECT_EQ(gui->FindViewInPosition(onA), nullptr) << "outside the only touchable subtree";
    EXPECT_EQ(gui->FindViewInPosition({500, 550, 0}), b);
    gui->SetOnlyTouchView(nullptr);
    gui->SetEnabled(false);
    EXPECT_EQ(gui->FindViewInPosition(onA), nullptr);
}

TEST_F(GuiDispatchTest, HideAllHidesTheViewsOnTheRootsChildren) {
    AddRegistryScreens();
    confirmExit->Show();
    journal.Clear();
    gui->HideAll();
    // The buttons are missing from the list because they sit below the panel; A goes inactive with
    // its parent, without a hide of its own.
    EXPECT_EQ(journal.Only("hide"),
              (std::vector<std::string>{"Panel", "ConfirmExit", "PauseButtonView", "WarningDialog"}));
    EXPECT_FALSE(panel->Visible());
    EXPECT_FALSE(a->Owner().ActiveInHierarchy());
}

TEST_F(GuiDispatchTest, WhileTheWarningDialogIsOpenTheGuiLetsGoAndTakesNoInput) {
    AddRegistryScreens();
    // Finger 1 goes down before the dialog opens and is cancelled by it; finger 2 comes and goes
    // while it is open. Neither may click, and finger 3 shows that closing the dialog restores
    // input.
    TouchDown(1, Centre(ARect));
    warningDialog->Show();
    Frames(1);
    EXPECT_EQ(journal.Only("cancel"), std::vector<std::string>{"A"});
    EXPECT_FALSE(gui->IsGrabbingAny());
    TouchUp(1, Centre(ARect));
    TouchDown(2, Centre(BRect));
    TouchUp(2, Centre(BRect));
    EXPECT_TRUE(clicks.empty());

    warningDialog->Hide();
    TouchDown(3, Centre(BRect));
    TouchUp(3, Centre(BRect));
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
}

// Submit: the Space key and controller action 5 press and release the focused button.

class GuiSubmitTest : public GuiDispatchTest {};

TEST_F(GuiSubmitTest, SpaceAndActionFivePressTheFocusedButton) {
    for (bool space : {true, false}) {
        clicks.clear();
        journal.Clear();
        gui->UpdateFocus(a, false);
        space ? feed.KeyDown(KeyCode::Space) : feed.ActionDown(5);
        Frames(1);
        EXPECT_TRUE(a->Pressed()) << space;
        // The submit press is grabbed as touch 0, the same index the mouse uses, and the click
        // waits for the release.
        EXPECT_EQ(gui->FindGrabTouch(0), a) << space;
        EXPECT_TRUE(clicks.empty());
        space ? feed.KeyUp(KeyCode::Space) : feed.ActionUp(5);
        Frames(1);
        EXPECT_EQ(clicks, std::vector<std::string>{"A"}) << space;
        EXPECT_FALSE(gui->IsGrabbingAny()) << space;
    }
}

// The focus stays on A and the two blocks are tried one at a time: first the panel closed to
// touch, then the panel open again with the whole GUI disabled. The journal's single "began" shows
// that the refused presses did not even start.
TEST_F(GuiSubmitTest, HidingScreenOrClosedGateTakesNoSubmit) {
    gui->UpdateFocus(a, false);
    Submit();
    ASSERT_EQ(clicks, std::vector<std::string>{"A"});

    // The first press hid the screen; a second one while the screen goes away must not click again.
    panel->SetTouchEnabled(false);
    Submit();
    gui->SetEnabled(false);
    panel->SetTouchEnabled(true);
    Submit();
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
    EXPECT_EQ(journal.Only("began"), std::vector<std::string>{"A"});
}

TEST_F(GuiSubmitTest, PressWhoseButtonGoesAwayBeforeTheReleaseLeavesNoGrab) {
    gui->UpdateFocus(a, false);
    SubmitDown();
    ASSERT_EQ(gui->FindGrabTouch(0), a);
    panel->Hide();  // the button's object goes off with the screen
    // The release comes when A can no longer take it; the grab has to end in a cancel, or touch 0
    // would stay held and stand in the way of what follows.
    SubmitUp();
    EXPECT_EQ(journal.Only("cancel"), std::vector<std::string>{"A"});
    EXPECT_FALSE(gui->IsGrabbingAny());
    EXPECT_TRUE(clicks.empty());

    panel->Show();
    TouchDown(1, Centre(BRect));
    TouchUp(1, Centre(BRect));
    EXPECT_EQ(clicks, std::vector<std::string>{"B"}) << "later touches are not refused";
}

TEST_F(GuiSubmitTest, FocusMovedDuringAPressCancelsThePressedButton) {
    gui->UpdateFocus(a, false);
    SubmitDown();
    // B has the focus by the time of the release but was not pressed, so the press ends in A's
    // cancel and neither button clicks.
    gui->UpdateFocus(b, false);
    SubmitUp();
    EXPECT_EQ(journal.Only("cancel"), std::vector<std::string>{"A"});
    EXPECT_FALSE(a->Pressed());
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(gui->IsGrabbingAny());
}

TEST_F(GuiSubmitTest, AButtonUnderANearerViewIsNeitherFocusedNorPressed) {
    GuiView* shade = nullptr;
    Build([&] { shade = AddView("Shade", nullptr, {0, 0, ScreenWidth, ScreenHeight}); });
    shade->Owner().SetPosition(shade->Owner().Position() + Vector3(0, 0, -1));  // nearer the camera
    for (Gui::Direction d : {Gui::Direction::Left, Gui::Direction::Right, Gui::Direction::Down}) {
        // With the focus cleared the search starts from the screen centre; both buttons lie below
        // it, A to the left and B to the right.
        gui->UpdateFocus(nullptr, false);
        gui->FocusNextButton(d);
        EXPECT_EQ(gui->FocusView(), nullptr) << "going " << static_cast<int>(d);
    }
    gui->UpdateFocus(a, false);
    Submit();
    EXPECT_TRUE(clicks.empty());

    // A shade on its way out covers nothing.
    shade->SetTouchEnabled(false);
    gui->UpdateFocus(nullptr, false);
    // From the centre at 360, 640, A is 160 left and 90 down, about 29 degrees off, so it is
    // within the cone once the shade no longer counts.
    gui->FocusNextButton(Gui::Direction::Left);
    EXPECT_EQ(gui->FocusView(), a);
    Submit();
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

class CountingBomb : public game::BombButton {
public:
    int clicks = 0;
    void OnClick() override { ++clicks; }
};

TEST_F(GuiSubmitTest, ReleaseWithoutFocusPressesTheBombButtonOnlyWhileItShows) {
    CountingBomb* bomb = nullptr;
    game::ItemsView* items = nullptr;
    Build([&] {
        items = AddView<game::ItemsView>("ItemsView");
        bomb = AddButton<CountingBomb>("Bomb", &items->Owner(), {600, 100, 100, 100});
    });
    // Both links are set by hand: the view in the registry and the bomb's object in the view. With
    // no button focused, the submit has only this route to the bomb.
    items->BombsButton = &bomb->Owner();
    views->ItemsView = items;
    for (bool shown : {true, false}) {
        bomb->clicks = 0;
        bomb->Owner().SetActive(shown);
        Submit();
        EXPECT_EQ(bomb->clicks, shown ? 1 : 0) << shown;
    }
}

// Focus navigation: the best button within 60 degrees of the direction, scored by distance with the
// cross-axis counted twice.

class FocusTest : public testsupport::GuiTest {
protected:
    FocusTest() {
        Build([&] {
            GuiView* screen = AddView("Screen");
            // Places a button by its centre and gives it an empty action, since one without an
            // action cannot take the focus, as "Dead" checks.
            auto add = [&](const char* name, Vector2 centre, Vector2 size = {100, 80}) {
                GuiButton* button = AddButton(name, &screen->Owner(),
                                              {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y});
                button->Click = [] {};
                buttons[name] = button;
                return button;
            };
            add("C", {360, 640});
            add("U", {360, 840});
            add("UL", {160, 900});
            add("R", {600, 640});
            add("RF", {660, 700});
            add("L", {100, 600});
            add("D", {360, 300});
            add("K", {360, 1100});                // listed before the lid that covers it
            add("Lid", {360, 1100}, {200, 160});  // nearer the camera, below
            add("Shy", {360, 200})->Focusable = false;
            add("Dead", {360, 120})->Click = nullptr;  // a plain button with nothing to do
            add("Far", {360, -500});                   // off the screen
        });
        buttons["Lid"]->Owner().SetPosition(buttons["Lid"]->Owner().Position() + Vector3(0, 0, -1));
        Frames(1);
    }
    std::string Focused() const { return gui->FocusView() ? gui->FocusView()->Owner().Name() : "none"; }

    std::map<std::string, GuiButton*> buttons;
};

TEST_F(FocusTest, ConeAndScoreTable) {
    struct Case {
        const char* from;  // "" for no focus: the screen centre
        Gui::Direction direction;
        const char* expected;
    };
    // From C going up, U is 200 away on the axis; UL is 260 along and 200 across, about 38 degrees
    // off and so inside the cone, but the cross part, doubled to 400, puts it behind. From U the
    // same UL is 60 along and 200 across, about 73 degrees, beyond the 60 allowed. From R, RF is
    // 60 both ways.
    const Case cases[] = {
        {"", Gui::Direction::Up, "U"},      // C sits on the reference point and is left out
        {"C", Gui::Direction::Up, "U"},     // UL is in the cone too but scores worse
        {"C", Gui::Direction::Right, "R"},  // RF is farther
        {"C", Gui::Direction::Left, "L"},
        {"C", Gui::Direction::Down, "D"},    // Shy and Dead cannot take the focus
        {"U", Gui::Direction::Up, "Lid"},    // K is covered by the nearer lid; UL is outside the cone
        {"R", Gui::Direction::Right, "RF"},  // 45 degrees off still counts
        {"Lid", Gui::Direction::Up, "Lid"},  // nothing there: the focus stays
        {"D", Gui::Direction::Down, "D"},    // Far is off the screen
        {"L", Gui::Direction::Left, "L"},
    };
    for (const Case& c : cases) {
        gui->UpdateFocus(*c.from ? buttons[c.from] : nullptr, false);
        gui->FocusNextButton(c.direction);
        EXPECT_EQ(Focused(), c.expected)
            << "from " << (*c.from ? c.from : "none") << " going " << static_cast<int>(c.direction);
    }
}

TEST_F(FocusTest, ControllerMovesNavigateAndFocusChangesAreAnnounced) {
    std::vector<GuiView*> announced;
    // Listening starts before the first focus is set, so the final count is that one change plus
    // the five moves: 6.
    gui->FocusChanged.Add([&](GuiView* v) { announced.push_back(v); });
    gui->UpdateFocus(buttons["C"], false);
    struct Case {
        int action;
        const char* expected;
    };
    // The moves form a walk, each starting where the one before ended: up to U, down to C, right
    // to R, left to C, left to L.
    for (const Case& c : {Case{2, "U"}, Case{3, "C"}, Case{1, "R"}, Case{0, "C"}, Case{0, "L"}}) {
        Action(c.action);
        EXPECT_EQ(Focused(), c.expected) << "action " << c.action;
    }
    EXPECT_EQ(announced.size(), 6u);
}

// The back request: the focus chain first, then the pause button during a run, else the exit
// confirmation.

class GuiBackTest : public testsupport::GuiTest {
protected:
    GuiBackTest() {
        AddRegistryScreens();
        Build([&] {
            menu = AddView<Recorded<GuiView>>("Menu");
            inMenu = AddButton<Recorded<GuiButton>>("InMenu", &menu->Owner(), {100, 100, 100, 100});
            plain = AddView<Recorded<GuiView>>("Plain");
            inPlain = AddButton<Recorded<GuiButton>>("InPlain", &plain->Owner(), {300, 100, 100, 100});
        });
        menu->journal = plain->journal = inMenu->journal = inPlain->journal = &journal;
        // Only the menu gets this flag, so a focus inside it ends the chain there; a focus inside
        // the plain view finds no taker, and the request goes on to the pause button or the exit
        // confirmation.
        menu->backWhileVisible = true;
        menu->Show();
        plain->Show();
    }
    Recorded<GuiView>* menu = nullptr;
    Recorded<GuiView>* plain = nullptr;
    Recorded<GuiButton>* inMenu = nullptr;
    Recorded<GuiButton>* inPlain = nullptr;
};

TEST_F(GuiBackTest, RoutingTable) {
    struct Case {
        const char* focus;
        bool running;  // the pause button shows
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"InMenu", true, {"Menu:menu"}},
        {"InMenu", false, {"Menu:menu"}},
        {"InPlain", true, {"PauseButtonView:menu"}},
        {"", true, {"PauseButtonView:menu"}},
        {"InPlain", false, {"ConfirmExit:show-animated"}},
        {"", false, {"ConfirmExit:show-animated"}},
    };
    for (const Case& c : cases) {
        // An earlier case may have left the confirmation open, and an open one is not shown again,
        // so the last two cases need it hidden first.
        confirmExit->Hide();
        c.running ? pauseButtonView->Show() : pauseButtonView->Hide();
        GuiView* focus = std::string(c.focus) == "InMenu"    ? inMenu
                         : std::string(c.focus) == "InPlain" ? inPlain
                                                             : nullptr;
        gui->UpdateFocus(focus, false);
        // Cleared after the setup calls, whose hides would otherwise stand in the journal next to
        // the routed event.
        journal.Clear();
        Back();
        EXPECT_EQ(journal.lines, c.expected) << c.focus << " running " << c.running;
    }
}

TEST_F(GuiBackTest, ExitConfirmationIsNotShownAgainWhileItShows) {
    // No focus is set and the pause button is not showing, so both requests go to the
    // confirmation; the second finds it open and adds nothing.
    Back();
    Back();
    EXPECT_EQ(journal.Only("show-animated"), std::vector<std::string>{"ConfirmExit"});
    EXPECT_TRUE(confirmExit->Visible());
}

TEST_F(GuiBackTest, RunOnReadyRunsAtOnceOnAReadyGui) {
    ASSERT_TRUE(gui->Ready());
    int runs = 0;
    gui->RunOnReady([&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

}  // namespace
