// The save-me offer (a countdown ring, one or two offer buttons, the hearts on hand and a way out)
// and the heart-pack dialog (the shortfall, up to three packs and a cancel button).

#include "content/screens/SaveMeScreens.h"

#include <string>

#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/BuySaveMePackView.h"
#include "ui/GuiViews.h"
#include "ui/SaveMeButton.h"
#include "ui/SaveMePackButton.h"
#include "ui/SaveMeView.h"

namespace game {

namespace screens {

namespace {

using engine::TextAnchor;

// The lobes and the point of the heart overlap, and sharing one colour hides the seams.
const Color Heart = palette::Danger;

// Two circles form the lobes and a triangle the point, all scaled from r. At size 0.5, r is 0.135,
// the lobes sit 0.128 either side of the centre and the tip is 0.26 below it. The triangle's upper
// corners, at 1.88 r, fall just inside the lobes' outer edges, so no corner sticks out. The pale
// spot on the left lobe comes last to lie on top.
std::vector<Shape> HeartIcon(Vector2 at, float size) {
    const float r = size * 0.27f;
    return {Shape::Circle({at.x - r * 0.95f, at.y + r * 0.45f}, r, Heart),
            Shape::Circle({at.x + r * 0.95f, at.y + r * 0.45f}, r, Heart),
            Shape::Polygon({{at.x - r * 1.88f, at.y + r * 0.2f},
                            {at.x + r * 1.88f, at.y + r * 0.2f},
                            {at.x, at.y - size * 0.52f}},
                           Heart),
            Shape::Circle({at.x - r * 1.1f, at.y + r * 0.75f}, r * 0.3f, palette::Text.WithAlpha(0.55f))};
}

// A screen showing a video: what watching an advertisement stands for.
std::vector<Shape> VideoIcon(Vector2 at, float size) {
    // The triangle runs from 0.14 left of the centre to 0.2 right of it, because its weight lies
    // towards the flat side and equal distances would look shifted to the left.
    return {Shape::RoundedRect(at, {size, size * 0.72f}, size * 0.12f, palette::Text),
            Shape::Polygon({{at.x - size * 0.14f, at.y + size * 0.2f},
                            {at.x - size * 0.14f, at.y - size * 0.2f},
                            {at.x + size * 0.2f, at.y}},
                           palette::ButtonAlt)};
}

// The offer and the pack dialog pop a little slower than the small dialogs.
DialogMotion OfferMotion() {
    DialogMotion motion;
    motion.IntroSeconds = 0.25f;
    return motion;
}

// Builds both contents, the video and the heart price, on the middle of the same face. They
// overlap, so just one container should be active at a time. The width is a parameter because the
// paired buttons are narrower than the single one, and the label follows it: 1.8 wide on a button
// of 2.05.
SaveMeButton* AddOfferButton(Object* parent, const std::string& name, Vector2 at, float width) {
    constexpr float Height = 1.05f;
    Object* o = Make(name, parent, at);
    auto* button = o->AddComponent<SaveMeButton>();
    DressFace(*button, {width, Height}, ButtonStyle::Primary);

    // The video over its words, so that the pair's narrow buttons have room for them.
    Object* ad = Make("AdContainer", o);
    Sprite(ad, "Icon", {0, 0.2f}, VideoIcon({0, 0}, 0.42f));
    Label(ad, "Text", {0, -0.26f},
          {3.4f, palette::Text, true, TextAnchor::MiddleCenter, {width - 0.25f, 0.4f}}, "SaveMeWatchAd");
    button->AdContainer = ad;

    Object* hearts = Make("HeartsContainer", o);
    Sprite(hearts, "Icon", {-0.42f, 0.02f}, HeartIcon({0, 0}, 0.5f));
    // Only the price goes into it: nothing to translate.
    button->HeartsText = Value(hearts, "Text", {0.3f, 0},
                               {5.2f, palette::Text, true, TextAnchor::MiddleCenter, {0.9f, 0.6f}}, "{C}");
    button->HeartsContainer = hearts;
    return button;
}

// Builds everything the offer may need in one go, including both button layouts, and leaves it to
// the view to choose among them.
SaveMeView* BuildSaveMe(Object* root) {
    auto* view = AddScreen<SaveMeView>(root, "SaveMeView", depth::Dialog);
    Object* o = &view->Owner();
    Object* panel = AddDialog(o, {4.7f, 5.4f}, 0.2f, OfferMotion()).Panel;

    Label(panel, "Title", {0, 2.1f}, {6, palette::Text, true, TextAnchor::MiddleCenter, {3.2f, 0.8f}},
          "SaveMeTitle");

    // The hearts on hand, beside the ring.
    Object* coins = Make("SaveMeCoinsContainer", panel, {1.62f, 1.3f});
    Sprite(coins, "Back", {}, {Shape::RoundedRect({0, 0}, {1.05f, 0.52f}, 0.26f, HudPill)});
    Sprite(coins, "Icon", {-0.28f, 0.01f}, HeartIcon({0, 0}, 0.34f));
    view->SaveMeCoinsText = Value(coins, "Text", {0.16f, 0},
                                  {3.6f, palette::Text, true, TextAnchor::MiddleCenter, {0.55f, 0.4f}}, "0");
    view->SaveMeCoinsContainer = coins;

    // The countdown ring: a dim track, the share of time left over it, and the seconds in the middle.
    constexpr Vector2 RingAt{0, 0.62f};
    constexpr float Ring = 0.92f;
    Sprite(panel, "TimerTrack", RingAt, {Shape::Circle({0, 0}, Ring, palette::ShaftRock)});
    // The same radius as the track beneath, so whatever part of this disc is not drawn reveals the
    // dim track.
    engine::SpriteRenderer* ring =
        Sprite(panel, "Timer", RingAt, {Shape::Circle({0, 0}, Ring, palette::Coin)});
    // The small steps in depth fix the order: the track at the back, the timer at -0.01 and the
    // hole at -0.02 in front. In one plane the discs would have nothing here to order them.
    ring->Owner().SetLocalPosition({RingAt.x, RingAt.y, -0.01f});
    view->Timer = ring;
    Object* hole = Make("TimerHole", panel, RingAt, -0.02f);
    // Nothing is cut out: a disc in the panel's own colour covers the middle, so it has to match
    // the panel's fill. Its radius is 0.92 * 0.78, about 0.72, which leaves a visible band of 0.2.
    // The heart and the seconds are its children and stay in front with it.
    hole->AddComponent<engine::SpriteRenderer>()->AddShape(Shape::Circle({0, 0}, Ring * 0.78f, SolidPanel));
    Sprite(hole, "Heart", {0, 0.02f}, HeartIcon({0, 0}, 0.95f));
    view->TimerText =
        Value(hole, "Text", {0, 0.02f}, {8, palette::Text, true, TextAnchor::MiddleCenter, {1.2f, 1.0f}}, "");

    constexpr float ButtonsY = -0.95f;
    // The pair spans -2.125 to -0.075 and 0.075 to 2.125, while the centre button spans -1.5 to
    // 1.5 at the same height. It would cover parts of both, so either the pair or the centre
    // button is meant to be shown.
    view->SaveMeLeft = AddOfferButton(panel, "SaveMeLeft", {-1.1f, ButtonsY}, 2.05f);
    view->SaveMeRight = AddOfferButton(panel, "SaveMeRight", {1.1f, ButtonsY}, 2.05f);
    view->SaveMeCenter = AddOfferButton(panel, "SaveMeCenter", {0, ButtonsY}, 3.0f);
    view->DismissButton = AddButton(panel, "DismissButton", {0, -2.1f}, {2.6f, 0.7f}, ButtonStyle::Quiet,
                                    "SaveMeNoThanks", 3.6f);
    return view;
}

// The index only goes into the object's name, and the position comes from the caller. Count and
// price start empty, so a button shows no offer until they are filled in.
SaveMePackButton* AddPackButton(Object* parent, int index, float x) {
    const Vector2 size{1.4f, 1.9f};
    Object* o = Make("PackButton" + std::to_string(index), parent, {x, -0.35f});
    auto* button = o->AddComponent<SaveMePackButton>();
    DressFace(*button, size, ButtonStyle::Secondary);
    Sprite(o, "Icon", {0, 0.45f}, HeartIcon({0, 0}, 0.55f));
    button->SaveMeCount = Value(o, "SaveMeCount", {0, -0.12f},
                                {5.4f, palette::Text, true, TextAnchor::MiddleCenter, {1.2f, 0.55f}}, "");
    button->Price = Value(o, "Price", {0, -0.62f},
                          {3.2f, palette::TextGold, true, TextAnchor::MiddleCenter, {1.2f, 0.4f}}, "");
    return button;
}

BuySaveMePackView* BuildBuySaveMePack(Object* root) {
    auto* view = AddScreen<BuySaveMePackView>(root, "BuySaveMePackView", depth::Dialog);
    Object* panel = AddDialog(&view->Owner(), {4.9f, 5.0f}, 0.2f, OfferMotion()).Panel;
    Label(panel, "Title", {0, 1.95f}, {5.4f, palette::Text, true, TextAnchor::MiddleCenter, {4.3f, 0.7f}},
          "BuySaveMePackTitle");
    // Unlike the title, the body is kept in the view, so its text can be changed after the build.
    view->Body = Label(panel, "Body", {0, 1.2f},
                       {3.4f, palette::TextDim, false, TextAnchor::MiddleCenter, {4.3f, 0.8f}, true},
                       "BuySaveMePackBody");
    // The places are -1.55, 0 and 1.55, and with faces 1.4 wide 0.15 stays free between them. The
    // start is fixed, so the row is centred only for three buttons; another ButtonCount needs a
    // new start and perhaps a wider panel.
    for (int i = 0; i < BuySaveMePackView::ButtonCount; ++i)
        view->PackButtons[static_cast<size_t>(i)] =
            AddPackButton(panel, i, -1.55f + 1.55f * static_cast<float>(i));
    view->CancelButton =
        AddButton(panel, "CancelButton", {0, -1.95f}, {2.4f, 0.7f}, ButtonStyle::Quiet, "Cancel", 3.8f);
    return view;
}

}  // namespace

}  // namespace screens

// The builders live in the nested screens namespace and this entry point outside it, hence the
// qualified calls. Hiding comes last because it reads both views from the registry.
void BuildSaveMeScreens(engine::Object* guiRoot, GuiViews& views) {
    views.SaveMeView = screens::BuildSaveMe(guiRoot);
    views.BuySaveMePackView = screens::BuildBuySaveMePack(guiRoot);
    screens::StartHidden({views.SaveMeView.Get(), views.BuySaveMePackView.Get()});
}

}  // namespace game
