/*
 * Builds a bare interface of one root, one camera and a screen registry, and turns pixel positions
 * into world positions and simulated input. Views are made inside Build, whose batch closes before
 * a frame starts them. Each input helper feeds its event and then runs a frame, so a test can
 * check the result as soon as the call returns. The registry screens are optional and come from
 * AddRegistryScreens.
 */
#include "support/GuiFixture.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/SystemInfo.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Prefab.h"
#include "game/ProjectLayers.h"

namespace testsupport {

GuiTest::GuiTest() : input(engine::InputSystem::Install(engine)), feed(input.Feed()) {
    engine::SystemInfo::ResetForTests();
    engine::SystemInfo::SetScreenSize(ScreenWidth, ScreenHeight);
    game::DefineProjectLayers();
    guiLayer = engine::Layers::NameToLayer("Gui");
    engine::PhysicsSystem::Install(engine);
    engine::AnimationSystem::Install(engine);
    {
        // The inner scope ends the batch before Frames below, so the root is complete, with camera
        // and registry assigned, when its components start.
        engine::CreationBatch batch;
        root = Make("Gui");
        root->SetLayer(guiLayer);
        engine::Object* eye = Make("GuiCamera", root);
        eye->SetPosition({0, 0, -15});
        camera = eye->AddComponent<engine::Camera>();
        // The orthographic size is half the view's height in units: 1280 / 2 / 100 = 6.4.
        camera->SetOrthographicSize(ScreenHeight / 2.0f / PixelsPerUnit);
        // The mask has one bit per layer, so this camera draws the GUI layer alone.
        camera->SetCullingMask(1 << guiLayer);
        gui = root->AddComponent<game::Gui>();
        gui->GuiCamera = camera;
        views = root->AddComponent<game::GuiViews>();
        views->All = root;
    }
    Frames(1);
}

GuiTest::~GuiTest() {
    engine.Scenes().DestroyAll();
    engine::SystemInfo::ResetForTests();
}

void GuiTest::Build(const std::function<void()>& make) {
    {
        engine::CreationBatch batch;
        make();
    }
    Frames(1);
}

void GuiTest::Place(engine::Object& o, engine::Rect pixels) {
    o.SetLayer(guiLayer);
    // An empty rectangle leaves the object with its layer only, without a collider, so it offers
    // no area to touch.
    if (pixels.Width <= 0 || pixels.Height <= 0) return;
    o.SetPosition(WorldOf(pixels.Center()));
    auto* box = o.AddComponent<engine::BoxCollider2D>();
    // Pixels become units: a 100 x 80 rectangle gives a box of 1.0 x 0.8.
    box->Size = {pixels.Width / PixelsPerUnit, pixels.Height / PixelsPerUnit};
}

engine::Timeline* GuiTest::AddSequence(game::GuiView& view, const std::string& name, float seconds) {
    engine::Object* o = Make(name + "Sequence", &view.Owner());
    auto* timeline = o->AddComponent<engine::Timeline>();
    // The timeline only has a length, which is enough for a view that waits for its sequence to
    // end.
    engine::Timeline::Builder(*timeline).Duration(seconds);
    return timeline;
}

engine::Object* GuiTest::AddPart(game::GuiView& view, const std::string& name) {
    engine::Object* o = Make(name, &view.Owner());
    o->SetLayer(guiLayer);
    return o;
}

void GuiTest::AddRegistryScreens() {
    Build([&] {
        confirmExit = AddView<Recorded<game::ConfirmExitView>>("ConfirmExit");
        AddSequence(*confirmExit, "Intro");
        AddPart(*confirmExit);
        pauseButtonView = AddView<Recorded<game::PauseButtonView>>("PauseButtonView");
        pauseButtonView->backWhileVisible = true;
        AddPart(*pauseButtonView);
        warningDialog = AddView<Recorded<game::WarningDialog>>("WarningDialog");
        AddPart(*warningDialog);
    });
    // Hidden before the journal is attached, so these first calls leave no "hide" lines for a test
    // to trip over.
    for (game::GuiView* v :
         std::initializer_list<game::GuiView*>{confirmExit, pauseButtonView, warningDialog}) {
        v->Hide();
    }
    confirmExit->journal = pauseButtonView->journal = warningDialog->journal = &journal;
    // Registered only after Build has returned, when the three pointers are set and the views have
    // started.
    views->ConfirmExit = confirmExit;
    views->PauseButtonView = pauseButtonView;
    views->WarningDialog = warningDialog;
}

engine::Vector3 GuiTest::WorldOf(engine::Vector2 pixel) {
    // The screen's centre is the world origin: pixel (360, 640) gives (0, 0), and (460, 640) gives
    // (1, 0).
    return {(pixel.x - ScreenWidth / 2.0f) / PixelsPerUnit, (pixel.y - ScreenHeight / 2.0f) / PixelsPerUnit,
            0};
}

engine::Vector2 GuiTest::PixelOf(const engine::Object& o) const {
    return camera->WorldToScreenPoint(o.Position()).XY();
}

void GuiTest::MouseDown(engine::Vector2 at) {
    // The pointer moves first, so position and button agree within the same frame.
    feed.MouseMoved(at);
    feed.MouseButtonDown(engine::MouseButton::Left, at);
    Frames(1);
}

void GuiTest::MouseMove(engine::Vector2 at) {
    feed.MouseMoved(at);
    Frames(1);
}

void GuiTest::MouseUp(engine::Vector2 at) {
    feed.MouseMoved(at);
    feed.MouseButtonUp(engine::MouseButton::Left, at);
    Frames(1);
}

void GuiTest::Click(engine::Vector2 at) {
    // Press and release fall in separate frames, so a click takes two.
    MouseDown(at);
    MouseUp(at);
}

void GuiTest::TouchDown(long long finger, engine::Vector2 at) {
    feed.TouchBegan(finger, at);
    Frames(1);
}

void GuiTest::TouchMove(long long finger, engine::Vector2 at) {
    feed.TouchMoved(finger, at);
    Frames(1);
}

void GuiTest::TouchUp(long long finger, engine::Vector2 at) {
    feed.TouchEnded(finger, at);
    Frames(1);
}

void GuiTest::TouchCancel(long long finger) {
    feed.TouchCancelled(finger);
    Frames(1);
}

void GuiTest::SubmitDown() {
    feed.KeyDown(engine::KeyCode::Space);
    Frames(1);
}

void GuiTest::SubmitUp() {
    feed.KeyUp(engine::KeyCode::Space);
    Frames(1);
}

void GuiTest::Submit() {
    SubmitDown();
    SubmitUp();
}

void GuiTest::Action(int action) {
    // A frame runs between press and release, so the action is seen held once before it ends.
    feed.ActionDown(action);
    Frames(1);
    feed.ActionUp(action);
    Frames(1);
}

void GuiTest::Back() {
    // The request goes to the engine directly instead of through the input feed.
    engine.InjectBackRequest();
    Frames(1);
}

}  // namespace testsupport
