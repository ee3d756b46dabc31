// The confirmations, the game-services notice, the loading spinner and the splash cover.

#include <string>

#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/ConfirmExitView.h"
#include "ui/ConfirmResetView.h"
#include "ui/CutsceneFrame.h"
#include "ui/FPSView.h"
#include "ui/GameCenterDisabledView.h"
#include "ui/GuiViews.h"
#include "ui/LoadingView.h"
#include "ui/SaveNoticeView.h"
#include "ui/Splash.h"

namespace game::screens {

namespace {

using engine::TextAnchor;
using engine::Timeline;

constexpr float ButtonsY = -0.8f;
const Vector2 DialogButton{1.9f, 0.8f};

template <typename V>
V* BuildConfirmation(Object* root, const std::string& name, const std::string& title, const std::string& text,
                     const std::string& yesTerm) {
    auto* view = AddScreen<V>(root, name, depth::Dialog);
    Object* panel = AddMessageDialog(&view->Owner(), title, text);
    // The safe answer is the green one, and where the focus starts.
    view->NoButton =
        AddButton(panel, "NoButton", {-1.05f, ButtonsY}, DialogButton, ButtonStyle::Primary, "Cancel", 4.2f);
    view->YesButton =
        AddButton(panel, "YesButton", {1.05f, ButtonsY}, DialogButton, ButtonStyle::Danger, yesTerm, 4.2f);
    return view;
}

GameCenterDisabledView* BuildGameCenterDisabled(Object* root) {
    auto* view = AddScreen<GameCenterDisabledView>(root, "GameCenterDisabled", depth::Dialog);
    Object* panel = AddMessageDialog(&view->Owner(), "GameCenterDisabledTitle", "GameCenterDisabledText");
    view->BackButton =
        AddButton(panel, "BackButton", {0, ButtonsY}, DialogButton, ButtonStyle::Primary, "OK", 4.2f);
    return view;
}

LoadingView* BuildLoading(Object* root) {
    auto* view = AddScreen<LoadingView>(root, "LoadingView", depth::Loading);
    Object* o = &view->Owner();
    AddBlocker(o, Color(0, 0, 0, 0.35f));
    Object* box = Make("Box", o);
    Panel(box, "Back", {}, {2.6f, 1.7f}, SolidPanel, 0.3f);
    // A ring with a gap, turning.
    Sprite(box, "Spinner", {0, 0.28f},
           {[] {
                Shape arc = Shape::Circle({0, 0}, 0.32f, palette::ButtonAlt);
                arc.FillAmount = 0.75f;
                return arc;
            }(),
            Shape::Circle({0, 0}, 0.22f, SolidPanel)});
    Label(box, "Text", {0, -0.45f}, {3.2f, palette::Text, false, TextAnchor::MiddleCenter, {2.4f, 0.45f}},
          "Loading");

    Timeline::Builder spin(*AddSequence(o, LoadingView::LoadingSequence, 1.0f));
    spin.Loop();
    spin.Curve("../Box/Spinner", "rotation.z", engine::AnimationCurve::Linear(0, 0, 1.0f, -360));
    DialogMotion motion;
    motion.IntroSeconds = motion.OutroSeconds = motion.ShadeInSeconds = 0.2f;
    motion.PopFrom = 0.8f;
    motion.PopOvershoot = 0.06f;
    motion.ShrinkTo = 0.85f;
    AddDialogMotion(o, *box, motion);
    return view;
}

// A block of earth with grass on top, a crack and a coin showing: what the game is about.
std::vector<Shape> Emblem() {
    return {
        Shape::RoundedRect({0, 0}, {1.5f, 1.5f}, 0.2f, palette::Earth).WithOutline(palette::EarthEdge, 0.06f),
        Shape::RoundedRect({0, 0.58f}, {1.5f, 0.34f}, 0.14f, palette::Grass),
        Shape::Polygon({{-0.42f, 0.3f},
                        {-0.1f, -0.05f},
                        {-0.3f, -0.2f},
                        {0.05f, -0.6f},
                        {-0.42f, -0.22f},
                        {-0.2f, -0.06f}},
                       palette::Crack),
        Shape::Circle({0.34f, -0.28f}, 0.26f, palette::CoinDark),
        Shape::Circle({0.34f, -0.28f}, 0.19f, palette::Coin)};
}

Splash* BuildSplash(Object* root) {
    auto* view = AddScreen<Splash>(root, "Splash", depth::Cover);
    Object* o = &view->Owner();
    AddBlocker(o, palette::ShaftDeep);
    Sprite(o, "Emblem", {0, 1.5f}, Emblem());
    Object* logo = Make("Logo", o, {0, -0.2f});
    TextStyle style{8.5f, palette::TextGold, true, TextAnchor::MiddleCenter, {5.0f, 1.2f}};
    Caption(logo, "Name", {}, style, "QUENLOW");
    Label(o, "Loading", {0, -3.7f}, {3, palette::TextDim, false, TextAnchor::MiddleCenter, {4, 0.5f}},
          "Loading");

    // Up from the first frame: only the emblem moves in.
    auto [intro, outro] = AddIntroOutro(o, 0.35f, 0.35f);
    for (const char* part : {"../Shade", "../Emblem", "../Logo/Name", "../Loading"})
        Fade(intro, part, engine::AnimationCurve::Constant(0, 0.35f, 1));
    ScaleXY(intro, "../Emblem", Pop(0, 0.7f, 0.35f, 1, 0.1f));
    for (const char* part : {"../Shade", "../Emblem", "../Logo/Name", "../Loading"})
        Fade(outro, part, engine::AnimationCurve::Linear(0, 1, 0.35f, 0));
    ScaleXY(outro, "../Emblem", EaseIn(0, 1, 0.35f, 1.2f));
    return view;
}

// A warning sign: an exclamation mark on a red disc.
std::vector<Shape> WarningIcon(float radius) {
    return {Shape::Circle({0, 0}, radius, palette::Danger),
            Shape::RoundedRect({0, radius * 0.18f}, {radius * 0.28f, radius * 0.9f}, radius * 0.14f,
                               palette::Text),
            Shape::Circle({0, -radius * 0.52f}, radius * 0.16f, palette::Text)};
}

// A pill above the bottom buttons that slides up, stays a few seconds and fades.
SaveNoticeView* BuildSaveNotice(Object* root) {
    auto* view = AddScreen<SaveNoticeView>(root, "SaveNotice", depth::Notice, HorizontalAlignment::Center,
                                           VerticalAlignment::Bottom);
    Object* o = &view->Owner();
    constexpr float BoxY = -3.05f;
    constexpr Vector2 Size{4.9f, 0.8f};
    Object* box = Make("Box", o, {0, BoxY});
    Sprite(box, "Back", {},
           {Shape::RoundedRect({0, 0}, Size, Size.y / 2, SolidPanel).WithOutline(palette::Danger, 0.04f)});
    Sprite(box, "Icon", {-Size.x / 2 + 0.42f, 0}, WarningIcon(0.22f));
    Label(box, "Text", {0.25f, 0},
          {3.1f, palette::Text, true, TextAnchor::MiddleCenter, {Size.x - 0.95f, 0.64f}, true}, "SaveFailed");

    constexpr float Seconds = 4.5f;
    Timeline::Builder b(*AddSequence(o, SaveNoticeView::NoticeSequence, Seconds));
    MoveY(b, "../Box", EaseOut(0, BoxY - 0.5f, 0.3f, BoxY));
    const engine::AnimationCurve fade{
        {0, 0, 5, 5}, {0.2f, 1, 0, 0}, {Seconds - 0.5f, 1, 0, 0}, {Seconds, 0, -2, -2}};
    for (const char* part : {"../Box/Back", "../Box/Icon", "../Box/Text"})
        Fade(b, part, fade);
    StartHidden(o);
    return view;
}

// Over a cutscene: a whole-screen tap target (clear, so the cutscene shows) and, in a nested holder so
// that showing the screen leaves it to the frame, the skip hint in a pill at the bottom.
CutsceneFrame* BuildCutsceneFrame(Object* root) {
    auto* view = AddScreen<CutsceneFrame>(root, "CutsceneFrame", depth::Popup, HorizontalAlignment::Center,
                                          VerticalAlignment::Bottom);
    Object* o = &view->Owner();
    Object* tap = Make("SkipButton", o);
    AddTouchArea(tap, {CoverSize, CoverSize});
    auto* button = tap->AddComponent<GuiButton>();
    button->PressedScale = 1;
    // Nothing to move the focus to or from: showing the frame hands it the focus itself.
    button->Focusable = false;
    view->SkipButton = button;
    Object* holder = Make("Hint", o, {0, -3.6f});
    Object* hint = Make("SkipText", holder);
    constexpr Vector2 Size{2.6f, 0.7f};
    Sprite(hint, "Back", {}, {Shape::RoundedRect({0, 0}, Size, Size.y / 2, HudPill)});
    Label(hint, "Text", {0, 0}, {3.4f, palette::Text, true, TextAnchor::MiddleCenter, {Size.x - 0.3f, 0.55f}},
          "Skip");
    AddIntroOutro(o, 0.2f, 0.2f);
    return view;
}

// The developers' frame rate, in the bottom left corner where no counter or button of the run is: a
// faint round button, and beside it the number it shows and hides.
FPSView* BuildFPSView(Object* root) {
    auto* view =
        AddScreen<FPSView>(root, "FPSView", depth::Hud, HorizontalAlignment::Left, VerticalAlignment::Bottom);
    Object* anchor = Make("Anchor", &view->Owner(), {-2.36f, -4.44f});
    view->Button = AddIconButton(anchor, "Button", {}, 0.44f, palette::Panel.WithAlpha(0.45f),
                                 {Shape::RoundedRect({-0.08f, -0.04f}, {0.06f, 0.12f}, 0.02f, palette::Text),
                                  Shape::RoundedRect({0, 0}, {0.06f, 0.2f}, 0.02f, palette::Text),
                                  Shape::RoundedRect({0.08f, 0.03f}, {0.06f, 0.26f}, 0.02f, palette::Text)});
    // Over the dark rock beside the shaft, light text reads without a plate of its own; its box
    // starts a little right of the button.
    view->Text = Value(anchor, "Text", {0.7f, 0},
                       {3.2f, palette::Text, true, TextAnchor::MiddleLeft, {0.8f, 0.36f}}, "");
    return view;
}

}  // namespace

void BuildSystemScreens(Object* guiRoot, GuiViews& views) {
    views.GameCenterDisabled = BuildGameCenterDisabled(guiRoot);
    views.ConfirmReset = BuildConfirmation<ConfirmResetView>(guiRoot, "ConfirmReset", "ConfirmResetTitle",
                                                             "ConfirmResetText", "Reset");
    views.ConfirmExit = BuildConfirmation<ConfirmExitView>(guiRoot, "ConfirmExit", "ConfirmExitTitle",
                                                           "ConfirmExitText", "Quit");
    views.LoadingView = BuildLoading(guiRoot);
    views.CutsceneFrame = BuildCutsceneFrame(guiRoot);
    views.FPSView = BuildFPSView(guiRoot);
    StartHidden({views.GameCenterDisabled.Get(), views.ConfirmReset.Get(), views.ConfirmExit.Get(),
                 views.LoadingView.Get(), views.CutsceneFrame.Get()});
    // The cover is up from the first frame, before any screen has started.
    views.Splash = BuildSplash(guiRoot);
    // Not a screen of the registry: nothing opens it but a failed save.
    BuildSaveNotice(guiRoot);
}

}  // namespace game::screens
