#pragma once
// A small headless GUI for tests of the interface and its screens: the root "Gui" with the Gui, its
// screen registry (All is the root) and an orthographic GUI camera, the input system fed by hand, and
// helpers that build views, buttons and their timelines. The test screen is 720 x 1280 pixels at 100
// pixels per unit with its centre at the world origin, so pixel rectangles map onto world units.
//
//   Build([&] {
//       menu = AddView("Menu");
//       AddSequence(*menu, "Intro");
//       play = AddButton("Play", &menu->Owner(), {310, 600, 100, 80});
//   });
//   Click(Centre({310, 600, 100, 80}));

#include <functional>
#include <string>

#include "engine/anim/Timeline.h"
#include "engine/core/Bounds.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"
#include "ui/ConfirmExitView.h"
#include "ui/Gui.h"
#include "ui/GuiButton.h"
#include "ui/GuiView.h"
#include "ui/GuiViews.h"
#include "ui/PauseButtonView.h"
#include "ui/WarningDialog.h"

namespace testsupport {

// A view of any kind that writes what reaches it into a journal as "name:event", and can be told to
// take touches and the back request.
template <typename Base>
class Recorded : public Base {
public:
    Journal* journal = nullptr;
    bool takeTouches = false;       // answer touches with true (buttons answer for themselves)
    bool backWhileVisible = false;  // take the back request while visible

    bool OnTouchBegan(int index, const engine::Vector3& p) override {
        Note("began");
        return Base::OnTouchBegan(index, p) || takeTouches;
    }
    bool OnTouchEnded(int index, const engine::Vector3& p, bool inside) override {
        Note(inside ? "ended-inside" : "ended-outside");
        return Base::OnTouchEnded(index, p, inside) || takeTouches;
    }
    void OnTouchCancel(int index) override {
        Note("cancel");
        Base::OnTouchCancel(index);
    }
    void OnHoverBegan(const engine::Vector3& p) override {
        Note("hover");
        Base::OnHoverBegan(p);
    }
    void OnHoverEnded(const engine::Vector3& p) override {
        Note("unhover");
        Base::OnHoverEnded(p);
    }
    bool HandlesMenuButton() override { return backWhileVisible && this->Visible(); }
    bool OnMenuButton() override {
        Note("menu");
        return true;
    }
    void Hide() override {
        Note("hide");
        Base::Hide();
    }
    void ShowAnimated() override {
        Note("show-animated");
        Base::ShowAnimated();
    }

private:
    void Note(const std::string& what) {
        if (journal) journal->Add(this->Owner().Name(), what);
    }
};

class GuiTest : public EngineTest {
protected:
    static constexpr float PixelsPerUnit = 100;
    static constexpr int ScreenWidth = 720;
    static constexpr int ScreenHeight = 1280;

    GuiTest();
    ~GuiTest() override;

    // Runs make inside one creation batch, so every view it builds sees its children and timelines
    // when it is created, then runs one frame so that they start.
    void Build(const std::function<void()>& make);

    // Inside Build: a view on a new object under parent (the GUI root when none) on the GUI layer,
    // centred on the pixel rectangle, with a 2D box collider over it unless the rectangle is empty.
    template <typename V = game::GuiView>
    V* AddView(const std::string& name, engine::Object* parent = nullptr, engine::Rect pixels = {}) {
        engine::Object* o = Make(name, parent ? parent : root);
        Place(*o, pixels);
        return o->AddComponent<V>();
    }
    template <typename B = game::GuiButton>
    B* AddButton(const std::string& name, engine::Object* parent, engine::Rect pixels) {
        return AddView<B>(name, parent, pixels);
    }
    // Inside Build: a child "<name>Sequence" of the view with a timeline of that length, keying nothing.
    engine::Timeline* AddSequence(game::GuiView& view, const std::string& name, float seconds = 0.25f);
    // Inside Build: a plain child of the view, switched by its Show and Hide.
    engine::Object* AddPart(game::GuiView& view, const std::string& name = "Part");
    // Outside Build: the screens the Gui reads itself, recorded into journal and registered, all hidden:
    // ConfirmExit (with "Intro"), PauseButtonView (takes the back request while visible), WarningDialog.
    void AddRegistryScreens();

    // The world point (z 0) of a pixel, and the pixel of an object.
    static engine::Vector3 WorldOf(engine::Vector2 pixel);
    engine::Vector2 PixelOf(const engine::Object& o) const;
    static engine::Vector2 Centre(const engine::Rect& r) { return r.Center(); }

    // Input, each followed by the one frame that sees it.
    void MouseDown(engine::Vector2 at);
    void MouseMove(engine::Vector2 at);
    void MouseUp(engine::Vector2 at);
    void Click(engine::Vector2 at);
    void TouchDown(long long finger, engine::Vector2 at);
    void TouchMove(long long finger, engine::Vector2 at);
    void TouchUp(long long finger, engine::Vector2 at);
    void TouchCancel(long long finger);
    void SubmitDown();
    void SubmitUp();
    // Space down, then up, a frame each.
    void Submit();
    // A controller action pressed for one frame, released in the next.
    void Action(int action);
    void Back();

    engine::InputSystem& input;
    engine::InputFeed& feed;
    Journal journal;
    engine::Object* root = nullptr;
    game::Gui* gui = nullptr;
    game::GuiViews* views = nullptr;
    engine::Camera* camera = nullptr;
    Recorded<game::ConfirmExitView>* confirmExit = nullptr;
    Recorded<game::PauseButtonView>* pauseButtonView = nullptr;
    Recorded<game::WarningDialog>* warningDialog = nullptr;

private:
    void Place(engine::Object& o, engine::Rect pixels);
    int guiLayer = 0;
};

}  // namespace testsupport
