// The rate-us prompt: a dialog over the run with five stars, a line of text and its three answers.

#include <string>
#include <vector>

#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/GuiViews.h"
#include "ui/RateUsView.h"

namespace game::screens {

namespace {

using engine::AnimationCurve;
using engine::TextAnchor;

constexpr Vector2 PanelSize{4.7f, 5.3f};
constexpr float PanelY = 0.15f;
constexpr int StarCount = 5;
// Twice the outer star radius of 0.34 + 0.05, so the outer circles of neighbouring stars just
// touch.
constexpr float StarStep = 0.78f;
constexpr float StarsY = 1.2f;
constexpr float StarRadius = 0.34f;
// The panel pops first, then the stars one after another, left to right.
constexpr float PanelPopSeconds = 0.24f;
constexpr float StarDelay = 0.07f;
constexpr float StarPopSeconds = 0.2f;
// Comes to 0.24 + 0.07 * 4 + 0.2 = 0.72 s, the moment the last star has finished. Being derived,
// it follows changes to the star count or timings.
constexpr float IntroSeconds = PanelPopSeconds + StarDelay * (StarCount - 1) + StarPopSeconds;

RateUsView* BuildRateUs(Object* root) {
    auto* view = AddScreen<RateUsView>(root, "RateUs", depth::Dialog);
    Object* o = &view->Owner();
    AddBlocker(o);
    DialogMotion motion;
    // Only the intro length is replaced; the panel's curves below use the remaining default
    // values.
    motion.IntroSeconds = IntroSeconds;
    IntroOutro t = AddShadeMotion(o, motion);
    Object* panel = Make("Panel", o, {0, PanelY});
    Panel(panel, "Back", {}, PanelSize, SolidPanel, 0.3f);
    // The panel's pop ends at PanelPopSeconds, not at the end of the intro, which leaves the rest
    // of the time to the stars. The outro needs no star curves, because the stars are children of
    // the panel and shrink with it.
    ScaleXY(t.Intro, "../Panel", Pop(0, motion.PopFrom, PanelPopSeconds, 1, motion.PopOvershoot));
    ScaleXY(t.Outro, "../Panel", EaseIn(0, 1, motion.OutroSeconds, motion.ShrinkTo));

    Label(panel, "Title", {0, 2.1f}, {5.2f, palette::TextGold, true, TextAnchor::MiddleCenter, {4.3f, 0.7f}},
          "RateUsTitle");
    Object* stars = Make("Stars", panel, {0, StarsY});
    for (int i = 0; i < StarCount; ++i) {
        const std::string name = "Star" + std::to_string(i);
        // Centres the row for any count: five stars stand at -1.56, -0.78, 0, 0.78 and 1.56.
        // Dividing by 2.0f keeps the half step that an even count needs.
        const float x = StarStep * (static_cast<float>(i) - (StarCount - 1) / 2.0f);
        // Shapes are listed from back to front: a larger dark star as the rim, the star itself,
        // then the shine.
        Sprite(stars, name, {x, 0},
               {Star({0, 0}, StarRadius + 0.05f, palette::CoinDark), Star({0, 0}, StarRadius, palette::Coin),
                Shape::Circle({-0.07f, 0.07f}, 0.07f, palette::CoinShine)});
        const float from = PanelPopSeconds + StarDelay * static_cast<float>(i);
        AnimationCurve pop = Pop(from, 0, from + StarPopSeconds, 1, 0.3f);
        // The curve otherwise begins at its own start, 0.52 s for the last star. The key at 0 pins
        // the scale to zero from the first moment, so a star stays unseen until its turn.
        pop.AddKey(0, 0);
        ScaleXY(t.Intro, "../Panel/Stars/" + name, pop);
    }
    Label(panel, "Text", {0, 0.15f},
          {3.2f, palette::Text, false, TextAnchor::MiddleCenter, {4.2f, 1.0f}, true}, "RateUsText");

    view->YesButton =
        AddButton(panel, "YesButton", {0, -1.05f}, {3.6f, 0.9f}, ButtonStyle::Primary, "RateUsYes", 4.6f);
    view->LaterButton = AddButton(panel, "LaterButton", {-1.08f, -2.06f}, {2.0f, 0.72f},
                                  ButtonStyle::Secondary, "RateUsLater", 3.8f);
    view->NeverButton = AddButton(panel, "NeverButton", {1.08f, -2.06f}, {2.0f, 0.72f}, ButtonStyle::Quiet,
                                  "RateUsNever", 3.8f);
    return view;
}

}  // namespace

void BuildRateUsScreens(Object* guiRoot, GuiViews& views) {
    views.RateUs = BuildRateUs(guiRoot);
    StartHidden({views.RateUs.Get()});
}

}  // namespace game::screens
