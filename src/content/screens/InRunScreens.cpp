// The screens of a run: the head-up display, the combo pop-up, the bomb panel, the item pop-up, the
// store card, the pause button and the pause menu.

#include <string>

#include "content/BombPrefab.h"
#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/BombButton.h"
#include "ui/ComboView.h"
#include "ui/GuiTrack.h"
#include "ui/GuiViews.h"
#include "ui/InGameStatsView.h"
#include "ui/InGameStoreItemView.h"
#include "ui/ItemGetView.h"
#include "ui/ItemsView.h"
#include "ui/PauseButtonView.h"
#include "ui/PauseView.h"

namespace game::screens {

namespace {

using engine::TextAnchor;
using engine::Timeline;

// The top bar of the head-up display, shared by the stats and the pause button.
constexpr float BarY = 4.24f;
constexpr float PillHeight = 0.6f;
const Color Pill = HudPill;
// The bomb button's place, also where the bomb pop-up flies to.
constexpr Vector2 BombAt{1.95f, -3.95f};

// The shapes run from back to front, and their sizes and offsets all follow the radius, so the
// coin keeps its look at another size. At 0.19 the bright face is about 0.14, which leaves a dark
// rim of about 0.05.
std::vector<Shape> CoinIcon(Vector2 at, float radius) {
    return {Shape::Circle(at, radius, palette::CoinDark), Shape::Circle(at, radius * 0.74f, palette::Coin),
            Shape::Circle({at.x - radius * 0.3f, at.y + radius * 0.3f}, radius * 0.2f, palette::CoinShine)};
}

// Rises and fades a "+N" pop over 0.7 s.
void AddIncrement(Object* view, const std::string& name, const std::string& path, float y) {
    // Paths are relative to the sequence's own object, which sits beside Bar under the view; that
    // is why they begin with "../".
    Timeline::Builder b(*AddSequence(view, name, 0.7f));
    // The alpha is back at 0 on the last key, so the text stays invisible after the sequence ends
    // and nobody has to clear it.
    b.Float(path, "color.a", {{0, 0}, {0.06f, 1}, {0.45f, 1}, {0.7f, 0}});
    // The curve writes the local position itself, not an offset, so y must be the height the text
    // was built at. For the coins it runs from 3.62 to 3.92.
    MoveY(b, path, EaseOut(0, y, 0.7f, y + 0.3f));
    ScaleXY(b, path, Pop(0, 0.6f, 0.18f, 1));
}

// Everything is placed under Bar, which itself rests at the origin. The intro and outro can then
// slide the whole display by moving one object, while the children keep their places.
InGameStatsView* BuildStats(Object* root) {
    auto* view = AddScreen<InGameStatsView>(root, "InGameStatsView", depth::Hud, HorizontalAlignment::Center,
                                            VerticalAlignment::Top);
    Object* o = &view->Owner();
    Object* bar = Make("Bar", o);

    // The pill reaches from -2.62 to -1.10 and the meter pill from -0.9 to 0.9, so about 0.2 stays
    // free between them. Widening either one uses up that gap.
    Sprite(bar, "CoinsPill", {-1.86f, BarY},
           {Shape::RoundedRect({0, 0}, {1.52f, PillHeight}, PillHeight / 2, Pill)});
    Sprite(bar, "CoinIcon", {-2.33f, BarY}, CoinIcon({0, 0}, 0.19f));
    TextStyle coins{4.2f, palette::TextGold, true, TextAnchor::MiddleLeft, {0.98f, 0.5f}};
    view->CoinsText = Value(bar, "CoinsText", {-1.58f, BarY}, coins, "0");

    // The meter is a little taller than its neighbour, and its corner radius is taken from this
    // height so that its ends stay round.
    constexpr float MeterHeight = PillHeight + 0.1f;
    Sprite(bar, "MeterPill", {0, BarY},
           {Shape::RoundedRect({0, 0}, {1.8f, MeterHeight}, MeterHeight / 2, Pill)});
    TextStyle metres{5.2f, palette::Text, true, TextAnchor::MiddleCenter, {1.6f, 0.6f}};
    view->MeterText = Value(bar, "MeterText", {0, BarY}, metres, "0 m");

    // Both pops start at alpha 0 and show up when their sequence raises it. The style is used
    // twice, with just the colour changed for the metres.
    TextStyle pop{3.6f, palette::TextGold.WithAlpha(0), true};
    view->IncrementCoinsText = Value(bar, "IncrementCoinsText", {-1.62f, 3.62f}, pop, "");
    pop.Colour = palette::Text.WithAlpha(0);
    view->IncrementMeterText = Value(bar, "IncrementMeterText", {0, 3.55f}, pop, "");

    // This is an empty parent for icons that are added later. The separation steps 0.52 to the
    // right and, being negative in y, 0.52 down, so five columns span 2.08 between the first and
    // last centres.
    Object* powerUps = Make("PowerUps", bar, {0, 3.05f});
    view->PowerUps = powerUps;
    view->PowerUpScale = 0.55f;
    view->PowerUpSeparation = {0.52f, -0.52f};
    view->PowerUpCols = 5;

    // The two lengths are 0.3 s and 0.2 s, and the curves below end on exactly those times. Change
    // a length and its curves must change with it.
    auto [intro, outro] = AddIntroOutro(o, 0.3f, 0.2f);
    // Bar rests at 0, so these values work as plain offsets: it drops in from 1.3 above and leaves
    // the same way.
    MoveY(intro, "../Bar", EaseOut(0, 1.3f, 0.3f, 0));
    MoveY(outro, "../Bar", EaseIn(0, 0, 0.2f, 1.3f));
    // The heights repeat those given to the two texts above; if they differ, the text jumps when
    // its sequence starts.
    AddIncrement(o, InGameStatsView::IncrementCoinsSequence, "../Bar/IncrementCoinsText", 3.62f);
    AddIncrement(o, InGameStatsView::IncrementMeterSequence, "../Bar/IncrementMeterText", 3.55f);
    return view;
}

// Two nested objects split the work: ComboTextParent carries the GuiTrack, and the sequence moves
// Pop inside it. Animating the parent instead would write to the same object as the tracking.
ComboView* BuildCombo(Object* root) {
    auto* view = AddScreen<ComboView>(root, "ComboView", depth::Popup);
    Object* o = &view->Owner();
    Object* track = Make("ComboTextParent", o);
    view->ComboTextParent = track->AddComponent<GuiTrack>();
    // The 0.6 holds until the sequence first plays; after that the curve sets the height, from
    // 0.45 up to 1.0.
    Object* pop = Make("Pop", track, {0, 0.6f});
    Sprite(pop, "Back", {}, {Shape::RoundedRect({0, 0}, {2.5f, 0.7f}, 0.35f, Pill)});
    TextStyle style{4.8f, palette::TextGold, true, TextAnchor::MiddleCenter, {2.35f, 0.62f}};
    view->ComboText = Label(pop, "ComboText", {}, style, "Combo");

    // The pop-up springs up over the kill, rises and fades: nothing has to hide it afterwards.
    Timeline::Builder b(*AddSequence(o, ComboView::ComboSequence, 1.0f));
    // The scale grows from 0.4 to 1 within 0.22 s, with an overshoot of 0.18, while the rise goes
    // on for the full second.
    ScaleXY(b, "../ComboTextParent/Pop", Pop(0, 0.4f, 0.22f, 1, 0.18f));
    MoveY(b, "../ComboTextParent/Pop", EaseOut(0, 0.45f, 1.0f, 1.0f));
    // Pop has nothing drawn on it, so the fade is keyed on its two visible children. A part added
    // to the pop-up needs its own entry here, or it stays behind at full strength.
    for (const char* part : {"../ComboTextParent/Pop/Back", "../ComboTextParent/Pop/ComboText"})
        b.Float(part, "color.a", {{0, 0}, {0.08f, 1}, {0.7f, 1}, {1.0f, 0}});
    return view;
}

// The button hangs under Anchor, and the intro and outro scale Anchor. That leaves the button's
// own scale free for its press effect.
ItemsView* BuildItems(Object* root) {
    auto* view = AddScreen<ItemsView>(root, "ItemsView", depth::Hud, HorizontalAlignment::Right,
                                      VerticalAlignment::Bottom);
    Object* o = &view->Owner();
    Object* anchor = Make("Anchor", o, BombAt);
    // The bomb: a round dark body with a shine, its fuse and a spark.
    auto* bomb = AddIconButton<BombButton>(
        anchor, "BombsButton", {}, 1.1f, Pill,
        {Shape::Circle({-0.03f, -0.05f}, 0.27f, palette::Eye).WithOutline(palette::StoneDark, 0.03f),
         Shape::Circle({-0.12f, 0.04f}, 0.07f, palette::StoneLight),
         Shape::Rect({0.13f, 0.23f}, {0.07f, 0.16f}, palette::Sand).WithRotation(-35),
         Shape::Circle({0.2f, 0.31f}, 0.07f, palette::Fire),
         Shape::Circle({0.2f, 0.31f}, 0.035f, palette::Lamp)});
    // The view keeps the button's object, not the component, and the object starts inactive.
    // Showing the screen therefore doesn't show a bomb until something turns this object on.
    view->BombsButton = &bomb->Owner();
    bomb->Owner().SetActive(false);

    // As a child of the button, the counter moves, scales and hides with it. It also has an active
    // flag of its own, cleared below, so the bomb can be shown without a number.
    Object* counter = Make("Counter", &bomb->Owner(), {-0.38f, 0.36f});
    counter->AddComponent<engine::SpriteRenderer>()->AddShape(
        Shape::Circle({0, 0}, 0.2f, palette::Danger).WithOutline(palette::Text, 0.03f));
    // The bomb button writes the count here.
    bomb->BombTemplate = BombPrefab();
    bomb->CountText = Value(counter, "CountText", {0, 0.01f},
                            {3, palette::Text, true, TextAnchor::MiddleCenter, {0.34f, 0.3f}}, "");
    view->Counter = counter;
    counter->SetActive(false);

    auto [intro, outro] = AddIntroOutro(o, 0.25f, 0.2f);
    ScaleXY(intro, "../Anchor", Pop(0, 0, 0.25f, 1, 0.15f));
    ScaleXY(outro, "../Anchor", EaseIn(0, 1, 0.2f, 0));
    return view;
}

// There are two ways to present an item, the plain intro and the bomb sequence, and both animate
// the same Pop object. A part added under Pop has to suit both.
ItemGetView* BuildItemGet(Object* root) {
    auto* view = AddScreen<ItemGetView>(root, "ItemGet", depth::Popup);
    Object* o = &view->Owner();
    Object* pop = Make("Pop", o, {0, 1.4f});
    Sprite(pop, "Glow", {}, {Shape::Circle({0, 0}, 1.05f, palette::CoinHalo)});
    Sprite(pop, "Disc", {},
           {Shape::Circle({0, 0}, 0.74f, palette::Panel).WithOutline(palette::TextGold, 0.05f)});
    // An empty object that marks where the item's icon goes, centred on the disc and enlarged by
    // 1.3.
    Object* place = Make("IconTemplate", pop);
    place->SetLocalScale({1.3f, 1.3f, 1});
    view->IconTemplate = place;
    Label(pop, "Title", {0, -1.08f}, {4.2f, palette::TextGold, true, TextAnchor::MiddleCenter, {4, 0.6f}},
          "ItemGet");

    // Up, a moment to look, and away; the view hides itself when it ends.
    Timeline::Builder intro(*AddIntro(o, 1.2f));
    // The scale shoots past to 1.12, settles at 1 by 0.28 s, holds until 0.95 s and shrinks to 0.
    // The disc and the icon have no fade, so this shrinking is what removes them.
    intro.Float("../Pop", "scale.x", {{0, 0.3f}, {0.18f, 1.12f}, {0.28f, 1}, {0.95f, 1}, {1.2f, 0}});
    intro.Float("../Pop", "scale.y", {{0, 0.3f}, {0.18f, 1.12f}, {0.28f, 1}, {0.95f, 1}, {1.2f, 0}});
    for (const char* part : {"../Pop/Glow", "../Pop/Title"})
        intro.Float(part, "color.a", {{0, 0}, {0.12f, 1}, {0.9f, 1}, {1.1f, 0}});

    // A bomb flies to the bomb button.
    Timeline::Builder bomb(*AddSequence(o, ItemGetView::IntroBombSequence, 1.1f));
    // The start matches the plain intro, but the hold ends at 0.6 s, the moment the flight begins.
    // The pop-up arrives at 1.05 s at a scale of 0.3, close to the size of a button icon.
    bomb.Float("../Pop", "scale.x", {{0, 0.3f}, {0.18f, 1.12f}, {0.28f, 1}, {0.6f, 1}, {1.05f, 0.3f}});
    bomb.Float("../Pop", "scale.y", {{0, 0.3f}, {0.18f, 1.12f}, {0.28f, 1}, {0.6f, 1}, {1.05f, 0.3f}});
    // Both axes share the same times, so the path is a straight line. The y curve starts at 1.4,
    // the height Pop was built at, which avoids a jump at take-off.
    bomb.Curve("../Pop", "position.x", EaseIn(0.6f, 0, 1.05f, BombAt.x));
    bomb.Curve("../Pop", "position.y", EaseIn(0.6f, 1.4f, 1.05f, BombAt.y));
    // The glow and the title are gone by 0.7 s, early in the flight, so just the disc and the icon
    // travel on to the button.
    for (const char* part : {"../Pop/Glow", "../Pop/Title"})
        bomb.Float(part, "color.a", {{0, 0}, {0.12f, 1}, {0.5f, 1}, {0.7f, 0}});
    return view;
}

InGameStoreItemView* BuildStoreCard(Object* root) {
    auto* view = AddScreen<InGameStoreItemView>(root, "InGameStoreItemView", depth::Popup,
                                                HorizontalAlignment::Center, VerticalAlignment::Bottom);
    Object* o = &view->Owner();
    // The resting height is named because the placement and both curves below use it; the card
    // comes up from -6.1 to -3.9.
    constexpr float CardY = -3.9f;
    Object* card = Make("Card", o, {0, CardY});
    Panel(card, "Back", {}, {5.0f, 1.5f}, SolidPanel);
    Sprite(card, "IconBack", {-1.88f, 0}, {Shape::Circle({0, 0}, 0.56f, palette::ShaftLight)});
    // Shares its centre with the round backing, so an icon put under it lands in the middle of the
    // disc.
    Object* icons = Make("IconParent", card, {-1.88f, 0});
    icons->SetLocalScale({1.05f, 1.05f, 1});
    view->IconParent = icons;
    // The title and the description start empty, and the view keeps pointers to them so they can
    // be filled for the item on show.
    view->Title = Value(card, "Title", {0.42f, 0.3f},
                        {3.8f, palette::TextGold, true, TextAnchor::MiddleLeft, {3.6f, 0.5f}}, "");
    view->Description =
        Value(card, "Description", {0.42f, -0.22f},
              {2.7f, palette::TextDim, false, TextAnchor::MiddleLeft, {3.6f, 0.72f}, true}, "");

    auto [intro, outro] = AddIntroOutro(o, 0.25f, 0.2f);
    MoveY(intro, "../Card", EaseOut(0, CardY - 2.2f, 0.25f, CardY));
    MoveY(outro, "../Card", EaseIn(0, CardY, 0.2f, CardY - 2.2f));
    return view;
}

PauseButtonView* BuildPauseButton(Object* root) {
    auto* view = AddScreen<PauseButtonView>(root, "PauseButtonView", depth::Hud, HorizontalAlignment::Right,
                                            VerticalAlignment::Top);
    Object* o = &view->Owner();
    // Uses BarY so that the button lines up with the pills, although it belongs to a separate
    // screen with its own right-hand alignment.
    Object* anchor = Make("Anchor", o, {2.3f, BarY});
    view->PauseButton = AddIconButton(anchor, "PauseButton", {}, 0.64f, Pill,
                                      {Shape::RoundedRect({-0.09f, 0}, {0.1f, 0.32f}, 0.03f, palette::Text),
                                       Shape::RoundedRect({0.09f, 0}, {0.1f, 0.32f}, 0.03f, palette::Text)});

    auto [intro, outro] = AddIntroOutro(o, 0.25f, 0.2f);
    ScaleXY(intro, "../Anchor", Pop(0, 0, 0.25f, 1, 0.15f));
    ScaleXY(outro, "../Anchor", EaseIn(0, 1, 0.2f, 0));
    return view;
}

PauseView* BuildPause(Object* root) {
    auto* view = AddScreen<PauseView>(root, "PauseView", depth::Pause);
    Object* o = &view->Owner();
    // The paused game shows through the shade; a still of it would only repeat it, the software
    // renderer having no blur to soften it with.
    AddBlocker(o, Color(0, 0, 0, 0.55f));

    Object* title = Make("Title", o, {0, 3.55f});
    Label(title, "Text", {}, {8, palette::Text, true, TextAnchor::MiddleCenter, {5, 1}}, "Paused");

    // The card's height is used for its placement and in both slides below, so it is changed in
    // this one place.
    constexpr float CardY = -2.3f;
    Object* card = Make("Card", o, {0, CardY});
    Panel(card, "Back", {}, {4.2f, 3.85f}, SolidPanel);
    // The buttons are 0.88 tall and sit 1.1 apart, which leaves gaps of 0.22. A fourth button
    // would need a taller card.
    const Vector2 size{3.4f, 0.88f};
    view->Continue = AddButton(card, "Continue", {0, 1.05f}, size, ButtonStyle::Primary, "Continue", 4.8f);
    view->Options = AddButton(card, "Options", {0, -0.05f}, size, ButtonStyle::Secondary, "Options", 4.4f);
    view->Restart = AddButton(card, "Restart", {0, -1.15f}, size, ButtonStyle::Danger, "Restart", 4.4f);

    DialogMotion motion;
    motion.IntroSeconds = 0.3f;
    motion.OutroSeconds = motion.ShadeInSeconds = 0.2f;
    // AddShadeMotion gives back the two timelines, and the title and card slides are added to them
    // so that everything runs together. The key times must match the seconds set in motion.
    auto [intro, outro] = AddShadeMotion(o, motion);
    // The title comes down from 5.6 while the card rises from -6.8 to -2.3; the outro sends both
    // back the way they came.
    MoveY(intro, "../Title", EaseOut(0, 5.6f, 0.3f, 3.55f));
    MoveY(intro, "../Card", EaseOut(0, CardY - 4.5f, 0.3f, CardY));
    MoveY(outro, "../Title", EaseIn(0, 3.55f, 0.2f, 5.6f));
    MoveY(outro, "../Card", EaseIn(0, CardY, 0.2f, CardY - 4.5f));
    return view;
}

}  // namespace

// StartHidden reads the screens back out of views, so it has to come after the assignments. A new
// screen needs both its assignment and an entry in that list, or it is left out of the hiding.
void BuildInRunScreens(Object* guiRoot, GuiViews& views) {
    views.InGameStatsView = BuildStats(guiRoot);
    views.ItemsView = BuildItems(guiRoot);
    views.PauseButtonView = BuildPauseButton(guiRoot);
    views.InGameStoreItemView = BuildStoreCard(guiRoot);
    views.ComboView = BuildCombo(guiRoot);
    views.ItemGet = BuildItemGet(guiRoot);
    views.PauseView = BuildPause(guiRoot);
    StartHidden({views.InGameStatsView.Get(), views.ItemsView.Get(), views.PauseButtonView.Get(),
                 views.InGameStoreItemView.Get(), views.ComboView.Get(), views.ItemGet.Get(),
                 views.PauseView.Get()});
}

}  // namespace game::screens
