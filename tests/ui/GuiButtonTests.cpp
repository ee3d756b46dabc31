/*
 * Drives buttons with simulated mouse, finger and submit input and checks which actions fire, in
 * what order, and how the button looks meanwhile. The base fixture builds one button on a panel
 * and logs its down, click and up actions into a shared list, which the tests compare as a whole.
 * The scroll tests extend that fixture with a list whose probe counts the touches reaching it, to
 * show when a press stays with the button and when the scroll takes it over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SystemInfo.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "support/GuiFixture.h"
#include "ui/GuiScroll.h"
#include "ui/GuiToggle.h"

using namespace engine;
using game::GuiButton;
using game::GuiView;

namespace {

class ButtonTest : public testsupport::GuiTest {
protected:
    static constexpr Rect OkRect{260, 600, 200, 100};
    // Lies within the button's width but above it: y 1100 against a top edge of 600 + 100 = 700,
    // so a move there leaves the button.
    static constexpr Vector2 Off{360, 1100};

    ButtonTest() {
        Build([&] {
            panel = AddView("Panel");
            ok = AddButton("Ok", &panel->Owner(), OkRect);
            AddSequence(*ok, "Down");
            AddSequence(*ok, "Up");
            face = AddPart(*ok, "Face");
            face->AddComponent<SpriteRenderer>()->AddShape(Shape::Rect({0, 0}, {2, 1}, Color::White()));
        });
        ok->Down = [this] { actions.push_back("down"); };
        ok->Click = [this] { actions.push_back("click"); };
        ok->Up = [this] { actions.push_back("up"); };
        panel->Show();
    }

    GuiView* panel = nullptr;
    GuiButton* ok = nullptr;
    Object* face = nullptr;
    std::vector<std::string> actions;
};

TEST_F(ButtonTest, ReleaseInsideClicksAndEveryReleaseIsAnUp) {
    struct Case {
        const char* name;
        std::vector<Vector2> path;  // where the mouse goes between press and release; the last is the release
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"inside", {Centre(OkRect)}, {"down", "click", "up"}},
        {"dragged off", {Off, Off}, {"down", "up"}},
        {"off and back", {Off, Centre(OkRect) + Vector2(60, 20)}, {"down", "click", "up"}},
    };
    for (const Case& c : cases) {
        actions.clear();
        MouseDown(Centre(OkRect));
        for (size_t i = 0; i + 1 < c.path.size(); ++i)
            MouseMove(c.path[i]);
        MouseUp(c.path.back());
        EXPECT_EQ(actions, c.expected) << c.name;
        EXPECT_FALSE(ok->Pressed()) << c.name;
    }
}

TEST_F(ButtonTest, PressedLookAndResetOnClick) {
    for (bool resetOnClick : {true, false}) {
        ok->ResetOnClick = resetOnClick;
        MouseDown(Centre(OkRect));
        EXPECT_TRUE(ok->Pressed());
        EXPECT_EQ(ok->CurrentSequence(), ok->GetSequence("Down"));
        // The sequence is already at its end once the press has been dispatched, so the pressed
        // look does not depend on letting it play.
        EXPECT_EQ(ok->CurrentSequence()->Frame(), ok->CurrentSequence()->Length());
        EXPECT_EQ(ok->Content()->LocalScale(), Vector3::One() * 1.1f);
        MouseUp(Centre(OkRect));
        EXPECT_EQ(ok->Content()->LocalScale(), Vector3::One());
        // After a click the button goes to "Up" only with ResetOnClick; without it "Down" stays
        // current, though the scale returns to one in both cases.
        EXPECT_EQ(ok->CurrentSequence(), ok->GetSequence(resetOnClick ? "Up" : "Down")) << resetOnClick;
    }
}

TEST_F(ButtonTest, CancelGivesNoClickAndNoUp) {
    MouseDown(Centre(OkRect));
    gui->CancelGrabTouches();
    EXPECT_FALSE(ok->Pressed());
    EXPECT_EQ(ok->CurrentSequence(), ok->GetSequence("Up"));
    EXPECT_FALSE(gui->IsGrabbingAny());
    MouseUp(Centre(OkRect));
    EXPECT_EQ(actions, std::vector<std::string>{"down"});
}

// Parts added to the button hang under its content object, which is what the press scales; the
// sequences' objects stay children of the button itself, outside that scaling.
TEST_F(ButtonTest, ContentTakesThePartsAndTheTimelinesStayOnTheButton) {
    ASSERT_NE(ok->Content(), nullptr);
    EXPECT_EQ(face->Parent(), ok->Content());
    EXPECT_EQ(ok->GetSequence("Down")->Owner().Parent(), &ok->Owner());
    EXPECT_EQ(ok->Content()->LocalPosition(), Vector3::Zero());
}

TEST_F(ButtonTest, HighlightGoesOnWhilePressedAndLeavesOtherValuesAlone) {
    auto ramp = std::make_shared<Texture>("Ramp", 4, 1);
    ok->HighlightRamp = ramp;
    auto* sprite = face->GetComponent<SpriteRenderer>();
    // A second value is put in the same property block first, so that taking the ramp off by
    // clearing the whole block would fail the last check.
    sprite->PropertyBlock().SetFloat("_CutVal", 0.5f);
    MouseDown(Centre(OkRect));
    EXPECT_EQ(ok->HighlightRenderer.Get(), sprite);
    EXPECT_EQ(sprite->PropertyBlock().GetTexture("_LightRamp"), ramp);
    MouseUp(Centre(OkRect));
    EXPECT_FALSE(sprite->PropertyBlock().HasTexture("_LightRamp"));
    EXPECT_EQ(sprite->PropertyBlock().GetFloat("_CutVal"), 0.5f);
}

TEST_F(ButtonTest, RendererOnTheButtonItselfIsAnErrorOnceAndTheButtonStillWorks) {
    GuiButton* odd = nullptr;
    Build([&] {
        odd = AddButton("Odd", &panel->Owner(), {300, 200, 100, 100});
        // The renderer goes on inside the build step, and the error is there once the build
        // returns; the total after two clicks shows that neither adds another.
        odd->Owner().AddComponent<SpriteRenderer>();
    });
    EXPECT_EQ(log.Count(LogLevel::Error, "GuiButton Odd has renderer"), 1);
    int clicks = 0;
    odd->Click = [&] { ++clicks; };
    Click({350, 250});
    Click({350, 250});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(ButtonTest, TheFocusLookFollowsTheFocusAndNotThePointer) {
    constexpr Rect OtherRect{260, 300, 200, 100};
    GuiButton* other = nullptr;
    Object* ring = nullptr;
    Build([&] {
        other = AddButton("Other", &panel->Owner(), OtherRect);
        ring = AddPart(*other, "Ring");
    });
    other->FocusLook = ring;
    ring->SetActive(false);
    panel->Show();

    gui->UpdateFocus(other, false);
    EXPECT_TRUE(ring->ActiveSelf());
    MouseMove(Centre(OtherRect));
    MouseMove(Off);  // the pointer came and went; the focus stays
    EXPECT_TRUE(ring->ActiveSelf());
    gui->UpdateFocus(ok, false);
    EXPECT_FALSE(ring->ActiveSelf());
    MouseMove(Centre(OtherRect));
    EXPECT_FALSE(ring->ActiveSelf()) << "the pointer over a button is no focus";
    EXPECT_EQ(ring->Parent(), other->Content()) << "pressed, the look grows with the button";
}

TEST_F(ButtonTest, ClickActionMayClearItself) {
    int clicks = 0;
    // Assigning null replaces the stored function from inside its own call, so nothing may use the
    // captures after that line unless the caller runs a copy. The second click then meets an empty
    // action and has to pass quietly.
    ok->Click = [&] {
        ++clicks;
        ok->Click = nullptr;  // a choice screen clearing its buttons once chosen
    };
    Click(Centre(OkRect));
    Click(Centre(OkRect));
    EXPECT_EQ(clicks, 1);
}

// A button inside a scroll: the finger leaving the press point hands the touch to the scroll.

class ScrollProbe : public game::GuiScroll {
public:
    int moves = 0;
    int dragsStarted = 0;
    bool OnTouchBeganInternal(int index, const Vector3& position, bool grab) override {
        ++dragsStarted;
        return true;
    }
    void OnTouchMove() override { ++moves; }
};

class ButtonInScrollTest : public ButtonTest {
protected:
    static constexpr Rect ItemRect{200, 200, 200, 100};

    // Runs after ButtonTest's constructor, so the panel with its button is there too; the list
    // ends at y 500, below that button's 600, and the two do not overlap.
    ButtonInScrollTest() {
        Build([&] {
            list = AddView<ScrollProbe>("List", nullptr, {100, 100, 500, 400});
            item = AddButton("Item", &list->Owner(), ItemRect);
        });
        list->Show();
        item->Click = [this] { actions.push_back("click"); };
        item->Up = [this] { actions.push_back("up"); };
    }
    ScrollProbe* list = nullptr;
    GuiButton* item = nullptr;
};

TEST_F(ButtonInScrollTest, FingerMovingAwayHandsTheTouchToTheScroll) {
    struct Case {
        float dpi;
        float move;  // pixels
        bool handedOver;
    };
    // 0.05 inch: 5 pixels at 100 dpi; at 0 dpi any movement.
    for (const Case& c : {Case{100, 3, false}, Case{100, 8, true}, Case{0, 1, true}}) {
        actions.clear();
        SystemInfo::SetScreenDpi(c.dpi);
        // Gives each case its own finger id: 3 * 10 + 100 = 130, then 180, then 10.
        const long long finger = static_cast<long long>(c.move * 10 + c.dpi);
        TouchDown(finger, Centre(ItemRect));
        EXPECT_EQ(list->dragsStarted > 0, true);
        TouchMove(finger, Centre(ItemRect) + Vector2(c.move, 0));
        Frames(1);
        // A handover shows on both sides: the button is no longer pressed and the list holds the
        // grab. The release then adds neither "click" nor "up", while the 3-pixel move keeps both.
        EXPECT_EQ(item->Pressed(), !c.handedOver) << c.dpi << " " << c.move;
        EXPECT_EQ(gui->IsGrabbing(list), c.handedOver) << c.dpi << " " << c.move;
        TouchUp(finger, Centre(ItemRect) + Vector2(c.move, 0));
        const std::vector<std::string> expected =
            c.handedOver ? std::vector<std::string>{} : std::vector<std::string>{"click", "up"};
        EXPECT_EQ(actions, expected) << c.dpi << " " << c.move;
        EXPECT_FALSE(gui->IsGrabbingAny());
    }
    EXPECT_GT(list->moves, 0) << "a press within reach drags the scroll along";
}

TEST_F(ButtonInScrollTest, SubmitOnAFocusedButtonInAScrollClicks) {
    SystemInfo::SetScreenDpi(100);
    MouseMove(Off);  // the pointer is far from the button
    gui->UpdateFocus(item, false);
    SubmitDown();
    Frames(2);
    // The pointer is far outside and moves 30 pixels during the press, well over the 5-pixel reach
    // at 100 dpi; a submit press measured against it would be handed to the scroll.
    MouseMove(Off + Vector2(30, 0));
    SubmitUp();
    EXPECT_EQ(actions, (std::vector<std::string>{"click", "up"}));
    EXPECT_FALSE(gui->IsGrabbing(list));
}

class ToggleTest : public testsupport::GuiTest {};

TEST_F(ToggleTest, OwnerFlipsTheToggleAndThePartsFollow) {
    game::GuiToggle* toggle = nullptr;
    Object *on = nullptr, *off = nullptr;
    Build([&] {
        GuiView* screen = AddView("Settings");
        toggle = AddButton<game::GuiToggle>("Music", &screen->Owner(), {100, 100, 100, 100});
        on = AddPart(*toggle, "On");
        off = AddPart(*toggle, "Off");
        toggle->ActiveParts = {on};
        toggle->InactiveParts = {off};
        // Set before the start step, so the parts first show the off state without a call to
        // SetToggle.
        toggle->Toggle = false;
    });
    EXPECT_FALSE(on->ActiveSelf()) << "the start step shows the state";
    EXPECT_TRUE(off->ActiveSelf());
    // The click alone does not flip the value; the owner's action does, through SetToggle, which
    // also switches the parts.
    toggle->Click = [&] { toggle->SetToggle(!toggle->Toggle); };
    Click({150, 150});
    EXPECT_TRUE(toggle->Toggle);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
}

}  // namespace
