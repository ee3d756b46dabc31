// The screens of the outside services: the fortune wheel, the consent error popup, the toast of a
// local notification, and the desktop's stand-ins for the consent form, the full-screen
// advertisement, the store's purchase sheet and update prompt and the game services' screens (over
// everything, marked as stand-ins, their texts in English as a developer's tool is).

#include <cmath>
#include <string>
#include <vector>

#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Prefab.h"
#include "ui/ConsentErrorView.h"
#include "ui/GuiViews.h"
#include "ui/NotificationToastView.h"
#include "ui/StandInScreensView.h"
#include "ui/StandInStorePageView.h"
#include "ui/StandInStoreView.h"
#include "ui/StandInUpdateView.h"
#include "ui/WheelView.h"
#include "ui/WheelViewItem.h"

namespace game::screens {

namespace {

using engine::TextAnchor;
using engine::Timeline;

// The wheel.
constexpr float WheelY = 0.75f;
// The colour wedges end here; the gold rim adds another 0.12.
constexpr float WheelRadius = 2.2f;
// Far enough in for the lit disc, 0.5 in radius, to end at 2.0 and stay on the wedges.
constexpr float IconRing = 1.5f;

// The reward's picture on its slot, drawn about its centre within a radius of 0.3.
std::vector<Shape> RewardIcon(const std::string& item) {
    // Items are told apart by name, and a name matched by none of the tests falls through to the
    // bombs, as "BombX3" does. The shapes of an icon are listed from back to front, so later ones
    // cover earlier ones.
    if (item == "Chicken") {
        return {Shape::Circle({0, -0.04f}, 0.2f, palette::CoinShine),
                Shape::Circle({0.08f, 0.13f}, 0.12f, palette::CoinShine),
                Shape::Circle({0.06f, 0.27f}, 0.05f, palette::Danger),
                Shape::Polygon({{0.18f, 0.16f}, {0.3f, 0.12f}, {0.18f, 0.08f}}, palette::Fire),
                Shape::Circle({0.11f, 0.15f}, 0.025f, palette::Eye)};
    }
    if (item == "Armor") {
        return {
            Shape::Polygon({{-0.22f, 0.22f}, {0.22f, 0.22f}, {0.2f, -0.05f}, {0, -0.27f}, {-0.2f, -0.05f}},
                           palette::StoneLight),
            Shape::Rect({0, 0.02f}, {0.06f, 0.34f}, palette::Stone)};
    }
    // The shaft and the foot overlap to form an L, and the dark sole covers the foot's lower edge,
    // from -0.25 to -0.21.
    if (item == "HardBoots") {
        return {Shape::RoundedRect({-0.04f, 0.06f}, {0.2f, 0.34f}, 0.05f, palette::EarthDark),
                Shape::RoundedRect({0.05f, -0.16f}, {0.38f, 0.14f}, 0.06f, palette::EarthDark),
                Shape::Rect({0.05f, -0.23f}, {0.38f, 0.04f}, palette::StoneDark)};
    }
    if (item == "FireWeapon") {
        return {Shape::Polygon({{-0.17f, -0.08f}, {0, 0.3f}, {0.17f, -0.08f}}, palette::Fire),
                Shape::Circle({0, -0.1f}, 0.17f, palette::Fire),
                Shape::Circle({0, -0.12f}, 0.09f, palette::Coin)};
    }
    // Three bombs.
    std::vector<Shape> bombs;
    // Two bombs side by side and one above between them, each with its highlight at the upper
    // left.
    for (Vector2 at : {Vector2{-0.13f, -0.1f}, Vector2{0.13f, -0.1f}, Vector2{0, 0.12f}}) {
        bombs.push_back(Shape::Circle(at, 0.12f, palette::Eye));
        bombs.push_back(Shape::Circle({at.x - 0.04f, at.y + 0.04f}, 0.03f, palette::StoneLight));
    }
    // The single fuse belongs to the top bomb: it runs from 0.22 to 0.30, just overlapping the
    // bomb's top at 0.24.
    bombs.push_back(Shape::Rect({0.06f, 0.26f}, {0.03f, 0.08f}, palette::Fire));
    return bombs;
}

// What differs from slot to slot; SlotRecipe copies both fields into the WheelViewItem.
struct SlotLook {
    const char* item;
    bool egg;
};
// One slot is built for each entry, in this order, though the face has eight wedges. A new item
// needs an icon in RewardIcon as well, or it shows the bombs.
constexpr SlotLook SlotLooks[] = {
    {"Chicken", true}, {"Armor", false}, {"HardBoots", false}, {"FireWeapon", false}, {"BombX3", false}};

// A wedge of the wheel, from the centre out, between two angles (degrees clockwise from the top).
Shape Wedge(float from, float to, float radius, const Color& colour) {
    // The centre comes first, then nine points along the arc. Eight short chords stand in for the
    // curve, each 5.6 degrees for a wedge of 45.
    std::vector<Vector2> points{{0, 0}};
    constexpr int Steps = 8;
    for (int i = 0; i <= Steps; ++i) {
        const float a = (from + (to - from) * static_cast<float>(i) / Steps) * 3.14159265f / 180.0f;
        // Sine for x and cosine for y turn the angle clockwise from the top: 0 gives (0, radius)
        // and 90 gives (radius, 0). Swapping them would measure counterclockwise from the right.
        points.push_back({radius * std::sin(a), radius * std::cos(a)});
    }
    return Shape::Polygon(points, colour);
}

// A slot's copy: its icon (dim and lit) out on the wheel and the marker of its direction.
engine::PrefabRef SlotRecipe(const SlotLook& look) {
    // Copied into locals and captured by value, because the recipe outlives this call and may be
    // built again later.
    const std::string item = look.item;
    const bool egg = look.egg;
    return engine::MakePrefab("Slot" + item, [item, egg](Object* parent) {
        Object* o = Make("Slot" + item, parent);
        auto* slot = o->AddComponent<WheelViewItem>();
        slot->NextRunItem = item;
        slot->Egg = egg;
        // The opaque disc hides the wedge behind the icon. The lit version puts the same size of
        // disc on a gold one, leaving a rim 0.08 wide.
        std::vector<Shape> dim{Shape::Circle({0, 0}, 0.42f, palette::Panel.WithAlpha(1))};
        std::vector<Shape> lit{Shape::Circle({0, 0}, 0.5f, palette::TextGold),
                               Shape::Circle({0, 0}, 0.42f, palette::ShaftLight)};
        // Both states show the same picture, so switching between them changes just the disc
        // behind it.
        for (const Shape& part : RewardIcon(item)) {
            dim.push_back(part);
            lit.push_back(part);
        }
        // The icon is moved out along the slot's own y axis while the slot stays at the wheel's
        // centre, so turning the slot carries its icon around the ring. Nothing here turns it:
        // freshly built slots all point straight up.
        auto* off = Sprite(o, "Off", {0, IconRing}, std::move(dim));
        auto* on = Sprite(o, "On", {0, IconRing}, std::move(lit));
        // A slot starts dim, with "Off" showing and "On" hidden.
        on->Owner().SetActive(false);
        slot->Off = {&off->Owner()};
        slot->On = {&on->Owner()};
        // One unit out along the slot's y axis, so its position less the slot's gives the slot's
        // direction however the slot and the wheel are turned.
        slot->Up = Make("Up", o, {0, 1});
        return o;
    });
}

// The face and the slots hang under "Wheel" and turn and scale with it; the pointer, texts and
// buttons hang under the screen and stay put. The view receives the parts it drives through its
// fields.
WheelView* BuildWheel(Object* root) {
    auto* view = AddScreen<WheelView>(root, "WheelView", depth::Menu + 1);
    Object* o = &view->Owner();
    // An opaque shade makes this a full screen rather than a dialog. The intro and outro below
    // have no track for it, so it appears and goes at once.
    AddBlocker(o, SolidPanel);
    Label(o, "Title", {0, 3.85f}, {6.4f, palette::TextGold, true, TextAnchor::MiddleCenter, {5.0f, 0.9f}},
          "FortuneWheel");

    // Its origin is the wheel's centre, which is what makes a plain rotation spin it in place.
    Object* wheel = Make("Wheel", o, {0, WheelY});
    view->Wheel = wheel;
    std::vector<Shape> face{Shape::Circle({0, 0}, WheelRadius + 0.12f, palette::TextGold)};
    for (int i = 0; i < 8; ++i) {
        // Wedges are centred on multiples of 45 degrees, so the first spans -22.5 to 22.5 and an
        // unturned wheel has a wedge's middle under the pointer. The even count lets the two
        // shades alternate all the way round.
        const float centre = 45.0f * static_cast<float>(i);
        face.push_back(Wedge(centre - 22.5f, centre + 22.5f, WheelRadius,
                             i % 2 == 0 ? palette::ButtonAlt : Shade(palette::ButtonAlt, 0.7f)));
    }
    // The hub goes on last to cover the point where the wedges meet.
    face.push_back(Shape::Circle({0, 0}, 0.38f, palette::TextGold));
    face.push_back(Shape::Circle({0, 0}, 0.26f, palette::Panel.WithAlpha(1)));
    Sprite(wheel, "Face", {}, std::move(face));
    // The small depth offset keeps the slots apart from the face they lie on.
    Object* items = Make("Items", wheel, {}, -0.01f);
    view->ItemsParent = items;
    for (const SlotLook& look : SlotLooks) {
        engine::PrefabRef recipe = SlotRecipe(look);
        Object* slot = recipe->Build(items);
        // Set after building, since the recipe cannot refer to itself from inside its own
        // function. Any further copy built from it likewise comes without a Recipe until the
        // caller sets one.
        slot->GetComponent<WheelViewItem>()->Recipe = recipe;
    }
    // The pointer above the wheel: the slot that stops under it wins.
    const float tip = WheelY + WheelRadius - 0.25f;
    // The tip is at 0.75 + 2.2 - 0.25 = 2.7, inside the wedges, and the base at 3.25, above the
    // rim's top at 3.07. The triangle is drawn at that height while its object stays at the
    // screen's origin.
    Sprite(o, "Pointer", {0, 0},
           {Shape::Polygon({{-0.3f, tip + 0.55f}, {0.3f, tip + 0.55f}, {0, tip}}, palette::Danger)
                .WithOutline(palette::Text, 0.04f)});

    // Starts empty, as does the description: the texts depend on the reward and are written by
    // code.
    view->TitleText = Value(o, "RewardName", {0, -2.05f},
                            {5.2f, palette::Text, true, TextAnchor::MiddleCenter, {5.0f, 0.7f}}, "");
    view->DescriptionText =
        Value(o, "RewardDescription", {0, -2.7f},
              {3.4f, palette::TextDim, false, TextAnchor::MiddleCenter, {4.8f, 0.6f}, true}, "");
    view->SpinButton = AddButton(o, "SpinButton", {0, -3.7f}, {3.0f, 1.0f}, ButtonStyle::Primary, "Spin", 6);
    // Stands at the same spot as the spin button and holds the restart button at its own origin,
    // so the two buttons cover each other exactly. The group can be switched as a whole.
    Object* buttons = Make("Buttons", o, {0, -3.7f});
    view->Buttons = buttons;
    view->RestartButton =
        AddButton(buttons, "RestartButton", {}, {3.0f, 1.0f}, ButtonStyle::Primary, "Continue", 5);

    auto [intro, outro] = AddIntroOutro(o, 0.3f, 0.2f);
    // The wheel grows from 0.4 to about 1.036 at 0.195 s, then settles at 1; the outro takes it
    // back to the same 0.4.
    ScaleXY(intro, "../Wheel", Pop(0, 0.4f, 0.3f, 1, 0.06f));
    ScaleXY(outro, "../Wheel", EaseIn(0, 1, 0.2f, 0.4f));
    Timeline::Builder tap(*AddSequence(o, "Tap", 0.2f));
    // The scale works about the screen's centre, where the pointer's origin is, so it moves the
    // triangle as well: at 1.2 the tip sits at 3.24 instead of 2.7, then drops back to its place.
    ScaleXY(tap, "../Pointer", Pop(0, 1.2f, 0.2f, 1, 0.1f));
    Timeline::Builder idle(*AddSequence(o, "Idle", 1.2f));
    // Starts and ends at 1 with flat slopes, so it can be repeated without a jump or a kink; the
    // peak of 1.08 falls at half time.
    ScaleXY(idle, "../SpinButton",
            engine::AnimationCurve{{0, 1, 0, 0}, {0.6f, 1.08f, 0, 0}, {1.2f, 1, 0, 0}});
    Timeline::Builder reward(*AddSequence(o, "Reward", 0.4f));
    // The reward's name swells from 0.6 past full size to 1.048 at 0.26 s and settles.
    ScaleXY(reward, "../RewardName", Pop(0, 0.6f, 0.4f, 1, 0.12f));
    return view;
}

ConsentErrorView* BuildConsentError(Object* root) {
    auto* view = AddScreen<ConsentErrorView>(root, "ConsentError", depth::Dialog);
    // The default layout leaves no room for a third line of text, so the panel is made 4.5 high
    // and the title and text move up. The text then ends at 0.22 and the message below it starts
    // at 0.
    MessageLayout layout;
    layout.Size = {4.7f, 4.5f};
    layout.TitleY = 1.65f;
    layout.TextY = 0.72f;
    layout.TextBox = {4.2f, 1.0f};
    Object* panel = AddMessageDialog(&view->Owner(), "ConsentErrorTitle", "ConsentErrorText", layout);
    // Written by code at run time, so it is a Value and not a Label with a term.
    view->MessageText =
        Value(panel, "Message", {0, -0.25f},
              {2.6f, palette::TextDim, false, TextAnchor::MiddleCenter, {4.2f, 0.5f}, true}, "");
    // The pair is 2.0 wide at 1.1 to either side of the middle, which leaves 0.2 between them and
    // 0.25 to the panel's edges.
    view->PrivacyButton = AddButton(panel, "PrivacyButton", {-1.1f, -1.45f}, {2.0f, 0.8f},
                                    ButtonStyle::Secondary, "PrivacyOptions", 3.6f);
    view->OKButton =
        AddButton(panel, "OKButton", {1.1f, -1.45f}, {2.0f, 0.8f}, ButtonStyle::Primary, "OK", 4.2f);
    return view;
}

// The stand-ins.

const Color StandInBack = Color::Hex(0x101216);
// Serves as the light ink on blue buttons too, just as the blue serves as ink on the grey ones;
// changing either colour changes both uses.
const Color StandInPanel = Color::Hex(0xf7f7f9);
const Color StandInInk = Color::Hex(0x1f2328);
const Color StandInBlue = Color::Hex(0x1a73e8);
const Color StandInMark = Color::Hex(0xfbbc04);

// The label is the text as it stands, or with term set the translation of the term text.
DialogButton* AddStandInButton(Object* parent, const std::string& name, Vector2 at, Vector2 size,
                               const Color& face, const Color& ink, const std::string& text,
                               bool term = false) {
    // Simpler than the kit's own buttons: one flat face with a label, and no lip, press look or
    // focus ring added here.
    Object* o = Make(name, parent, at);
    // Half the height as corner radius rounds the ends fully into a pill.
    Sprite(o, "Face", {}, {Shape::RoundedRect({0, 0}, size, size.y / 2, face)});
    const TextStyle style{3.6f, ink, true, TextAnchor::MiddleCenter, {size.x - 0.2f, size.y - 0.1f}};
    // The same string is a lookup key in one branch and the visible text in the other, so passing
    // a term without the flag would show the key itself.
    if (term) {
        Label(o, "Label", {}, style, text);
    } else {
        Caption(o, "Label", {}, style, text);
    }
    // The touch area goes on the button's own object, beside the DialogButton, and matches the
    // face exactly.
    AddTouchArea(o, size);
    return o->AddComponent<DialogButton>();
}

// The badge that says what the screen is.
void StandInBadge(Object* parent, Vector2 at, const std::string& text) {
    // Placed by its centre and 3.4 wide, so a caller must leave 1.7 free to either side.
    Object* badge = Make("StandInBadge", parent, at);
    Sprite(badge, "Back", {}, {Shape::RoundedRect({0, 0}, {3.4f, 0.42f}, 0.21f, StandInMark)});
    Caption(badge, "Text", {}, {2.5f, StandInInk, true, TextAnchor::MiddleCenter, {3.2f, 0.36f}}, text);
}

StandInConsentView* BuildStandInConsent(Object* parent) {
    auto* view = AddScreen<StandInConsentView>(parent, "StandInConsent", depth::Notice + 1);
    Object* o = &view->Owner();
    AddBlocker(o, Color(0, 0, 0, 0.7f));
    // No intro or outro is built for this view, so the panel has no tracks that rely on its name.
    // At 6.6 high and centred on -0.6 it reaches from 2.7 down to -3.9.
    Object* panel = Make("Panel", o, {0, -0.6f});
    Panel(panel, "Back", {}, {5.0f, 6.6f}, StandInPanel, 0.25f);
    StandInBadge(panel, {0, 2.85f}, "STAND-IN CONSENT FORM");
    view->TitleText =
        Caption(panel, "Title", {0, 2.1f}, {4.6f, StandInInk, true, TextAnchor::MiddleCenter, {4.6f, 0.6f}},
                "Quenlow asks for your consent");
    Caption(panel, "Text", {0, 0.75f},
            {2.9f, StandInInk, false, TextAnchor::MiddleCenter, {4.5f, 1.9f}, true},
            "Quenlow and its advertising partners would like to use data from this device to show you "
            "personalised advertisements and to measure them. You can change your choice at any time "
            "in the privacy options.");
    Caption(panel, "Note", {0, -0.6f},
            {2.4f, Color::Hex(0x5f6368), false, TextAnchor::MiddleCenter, {4.5f, 0.7f}, true},
            "This form stands in for the consent service on the desktop: nothing leaves this computer.");
    view->ConsentButton = AddStandInButton(panel, "ConsentButton", {0, -1.65f}, {4.2f, 0.78f}, StandInBlue,
                                           StandInPanel, "Consent");
    // Same size as the button above it, with a gap of 0.17 between them and 0.31 left to the
    // panel's bottom edge.
    view->DeclineButton = AddStandInButton(panel, "DeclineButton", {0, -2.6f}, {4.2f, 0.78f},
                                           Color::Hex(0xe8eaed), StandInBlue, "Do not consent");
    return view;
}

StandInAdView* BuildStandInAd(Object* parent) {
    auto* view = AddScreen<StandInAdView>(parent, "StandInAd", depth::Notice + 1);
    Object* o = &view->Owner();
    AddBlocker(o, StandInBack);
    // Moved left of the middle, from -2.45 to 0.95, to keep the right corner free for the
    // countdown and the close button.
    StandInBadge(o, {-0.75f, 4.45f}, "STAND-IN ADVERTISEMENT");

    // Shares its place with the close button built next. Each is an object of its own, so one can
    // be shown in the other's stead.
    Object* countdown = Make("Countdown", o, {2.2f, 4.45f});
    view->Countdown = countdown;
    Sprite(countdown, "Ring", {}, {Shape::Circle({0, 0}, 0.3f, StandInPanel.WithAlpha(0.2f))});
    // The 5 is a starting value that shows until the view writes the text.
    view->CountdownText = Caption(countdown, "Seconds", {},
                                  {3.4f, StandInPanel, true, TextAnchor::MiddleCenter, {0.5f, 0.4f}}, "5");
    Object* close = Make("CloseButton", o, {2.2f, 4.45f});
    // Two thin bars turned 45 degrees either way form the cross on the light disc.
    Sprite(close, "Face", {},
           {Shape::Circle({0, 0}, 0.32f, StandInPanel),
            Shape::RoundedRect({0, 0}, {0.34f, 0.07f}, 0.03f, StandInInk).WithRotation(45),
            Shape::RoundedRect({0, 0}, {0.34f, 0.07f}, 0.03f, StandInInk).WithRotation(-45)});
    // Larger than the disc, 0.8 against 0.64 across, to make a small target easier to hit; its
    // right edge at 2.6 is still within the frame.
    AddTouchArea(close, {0.8f, 0.8f});
    view->CloseButton = close->AddComponent<DialogButton>();

    // The sample creative: what the ad network's video would fill.
    Object* creative = Make("Creative", o, {0, 0.5f});
    // Centred on 0.5 and 5.6 high, so it ends at -2.3 and leaves the strip below for the reward
    // line and the button.
    Panel(creative, "Back", {}, {5.0f, 5.6f}, Color::Hex(0x263238), 0.3f);
    // From back to front: a dark disc, the coin with its shine, and a play triangle in the
    // backdrop's colour that looks cut out of it.
    Sprite(creative, "Art", {0, 0.9f},
           {Shape::Circle({0, 0}, 1.3f, Color::Hex(0x37474f)), Shape::Circle({0, 0}, 0.95f, palette::Coin),
            Shape::Circle({-0.2f, 0.2f}, 0.35f, palette::CoinShine),
            Shape::Polygon({{-0.35f, 0.45f}, {-0.35f, -0.45f}, {0.45f, 0}}, StandInBack)});
    view->KindText =
        Caption(creative, "Kind", {0, -0.95f},
                {5.0f, StandInPanel, true, TextAnchor::MiddleCenter, {4.6f, 0.7f}}, "Advertisement");
    Caption(
        creative, "Text", {0, -1.85f},
        {2.7f, StandInPanel.WithAlpha(0.8f), false, TextAnchor::MiddleCenter, {4.4f, 1.0f}, true},
        "The ad network's video plays here. This stand-in shows no real advertisement and tracks nothing.");
    // Empty until code writes it; it belongs to the screen and not to the creative, so it stays if
    // the creative is switched off.
    view->RewardText = Caption(o, "Reward", {0, -2.85f},
                               {3.6f, StandInMark, true, TextAnchor::MiddleCenter, {4.8f, 0.5f}}, "");
    view->LearnMoreButton = AddStandInButton(o, "LearnMoreButton", {0, -3.85f}, {3.2f, 0.8f}, StandInBlue,
                                             StandInPanel, "Learn more");
    return view;
}

// The store's purchase sheet, risen from the bottom as a phone's store sheet is.
StandInStoreView* BuildStandInStore(Object* parent) {
    auto* view = AddScreen<StandInStoreView>(parent, "StandInStore", depth::Notice + 1);
    Object* o = &view->Owner();
    AddBlocker(o, Color(0, 0, 0, 0.6f));
    // Wider than the screen and below its bottom edge: only the rounded top shows.
    Object* sheet = Make("Sheet", o, {0, -2.75f});
    // In screen terms the back spans y from -0.45 to -5.85 and x from -3.3 to 3.3, against a frame
    // that ends at -4.8 and 2.7. The lower rounded corners thus fall outside the frame, with about
    // a unit to spare on taller screens.
    Panel(sheet, "Back", {0, -0.4f}, {6.6f, 5.4f}, StandInPanel, 0.3f);
    Sprite(sheet, "Handle", {0, 2.05f},
           {Shape::RoundedRect({0, 0}, {0.9f, 0.09f}, 0.045f, Color::Hex(0xc4c7c5))});
    StandInBadge(sheet, {0, 1.6f}, "STAND-IN STORE");
    // Drawn from shapes like everything else, and the same for whichever product the sheet shows.
    Sprite(sheet, "Icon", {-1.8f, 0.75f},
           {Shape::RoundedRect({0, 0}, {0.8f, 0.8f}, 0.18f, palette::ButtonAlt),
            Shape::Circle({0, 0.02f}, 0.24f, palette::Coin),
            Shape::Circle({-0.07f, 0.09f}, 0.08f, palette::CoinShine)});
    // Taken as centred on its position, the 3.5 wide box runs from -1.25 to 2.25 and so clears the
    // icon's right edge at -1.4. The seller line uses the same x and width to line up with it.
    view->TitleText = Caption(sheet, "Title", {0.5f, 0.92f},
                              {4.2f, StandInInk, true, TextAnchor::MiddleLeft, {3.5f, 0.5f}}, "");
    Caption(sheet, "Seller", {0.5f, 0.52f},
            {2.6f, Color::Hex(0x5f6368), false, TextAnchor::MiddleLeft, {3.5f, 0.36f}},
            "Quenlow - in-app purchase");
    view->PriceText = Caption(sheet, "Price", {0, -0.2f},
                              {6.0f, StandInInk, true, TextAnchor::MiddleCenter, {4.4f, 0.7f}}, "");
    Caption(sheet, "Note", {0, -0.85f},
            {2.4f, Color::Hex(0x5f6368), false, TextAnchor::MiddleCenter, {4.5f, 0.55f}, true},
            "This sheet stands in for the store on the desktop: no money is taken and nothing is sent.");
    // Each button is 2.1 wide and 1.15 from the middle, which leaves 0.2 between the two.
    view->BuyButton =
        AddStandInButton(sheet, "BuyButton", {1.15f, -1.65f}, {2.1f, 0.8f}, StandInBlue, StandInPanel, "Buy");
    view->CancelButton = AddStandInButton(sheet, "CancelButton", {-1.15f, -1.65f}, {2.1f, 0.8f},
                                          Color::Hex(0xe8eaed), StandInBlue, "Cancel");
    return view;
}

StandInSignInView* BuildStandInSignIn(Object* parent) {
    auto* view = AddScreen<StandInSignInView>(parent, "StandInSignIn", depth::Notice + 1);
    Object* o = &view->Owner();
    AddBlocker(o, Color(0, 0, 0, 0.7f));
    Object* panel = Make("Panel", o, {0, -0.2f});
    Panel(panel, "Back", {}, {5.0f, 6.6f}, StandInPanel, 0.25f);
    StandInBadge(panel, {0, 2.85f}, "STAND-IN GAME SERVICES");
    // A head over shoulders: a small disc and a rounded bar in the panel's colour on the blue
    // disc.
    Sprite(panel, "Icon", {0, 1.95f},
           {Shape::Circle({0, 0}, 0.5f, StandInBlue), Shape::Circle({0, 0.12f}, 0.17f, StandInPanel),
            Shape::RoundedRect({0, -0.22f}, {0.5f, 0.26f}, 0.12f, StandInPanel)});
    Caption(panel, "Title", {0, 1.1f}, {4.4f, StandInInk, true, TextAnchor::MiddleCenter, {4.6f, 0.6f}},
            "Sign in to game services");
    Caption(panel, "Text", {0, 0.2f}, {2.8f, StandInInk, false, TextAnchor::MiddleCenter, {4.4f, 1.0f}, true},
            "Quenlow would like to put your best depth on the leaderboard and keep your achievements.");
    Caption(panel, "Note", {0, -0.65f},
            {2.3f, Color::Hex(0x5f6368), false, TextAnchor::MiddleCenter, {4.4f, 0.5f}, true},
            "This sheet stands in for the game services on the desktop: your records stay on this computer.");
    // Lower than the consent form's buttons, 0.72 against 0.78, in a panel of the same size; the
    // pair keeps a gap of 0.23.
    view->SignInButton = AddStandInButton(panel, "SignInButton", {0, -1.6f}, {4.2f, 0.72f}, StandInBlue,
                                          StandInPanel, "Sign in");
    view->NotNowButton = AddStandInButton(panel, "NotNowButton", {0, -2.55f}, {4.2f, 0.72f},
                                          Color::Hex(0xe8eaed), StandInBlue, "Not now");
    return view;
}

// A toast's screen at the top edge, over everything, with its "Panel" at y that slides down from
// hidden (above the edge) as it shows and back up as it hides.
template <typename V>
V* AddToast(Object* parent, const std::string& name, float y, float hidden) {
    // With room to spare, the frame is held to the top of the screen, so y counts down from the
    // real edge rather than from a centred frame.
    auto* view =
        AddScreen<V>(parent, name, depth::Notice + 1, HorizontalAlignment::Center, VerticalAlignment::Top);
    // Empty here: each caller fills it through ToastPanel. Whatever is put in it slides along,
    // because the tracks move this one object.
    Make("Panel", &view->Owner(), {0, y});
    auto [intro, outro] = AddIntroOutro(&view->Owner(), 0.35f, 0.3f);
    // Arrives fast and slows to a stop. The hidden height must lift the whole toast past the
    // frame's top at 4.8: one 1.0 high at 5.6 has its lower edge at 5.1.
    MoveY(intro, "../Panel", EaseOut(0, hidden, 0.35f, y));
    // Begins at the very height the intro ends on, so hiding does not jump; the toast then gathers
    // speed on its way out.
    MoveY(outro, "../Panel", EaseIn(0, y, 0.3f, hidden));
    return view;
}

Object* ToastPanel(GuiView* view) {
    // Looked up by the name AddToast gives it, so the two have to change together.
    return view->Owner().Find("Panel");
}

StandInToastView* BuildStandInToast(Object* parent) {
    // No blocker and no touch area are built for this toast, so it puts nothing of its own in the
    // way of touches meant for the game.
    auto* view = AddToast<StandInToastView>(parent, "StandInToast", 4.05f, 5.6f);
    Object* panel = ToastPanel(view);
    Panel(panel, "Back", {}, {4.9f, 1.0f}, StandInInk, 0.5f);
    // A cup that narrows downward, a short stem and a foot, in the panel's dark colour on the
    // badge's yellow.
    Sprite(panel, "Trophy", {-1.95f, 0},
           {Shape::Circle({0, 0}, 0.36f, StandInMark),
            Shape::Polygon({{-0.17f, 0.16f}, {0.17f, 0.16f}, {0.1f, -0.06f}, {-0.1f, -0.06f}}, StandInInk),
            Shape::Rect({0, -0.12f}, {0.05f, 0.1f}, StandInInk),
            Shape::Rect({0, -0.19f}, {0.2f, 0.05f}, StandInInk)});
    Caption(panel, "Heading", {0.25f, 0.2f}, {2.3f, StandInMark, true, TextAnchor::MiddleLeft, {3.4f, 0.3f}},
            "ACHIEVEMENT UNLOCKED · STAND-IN");
    view->TitleText = Caption(panel, "Title", {0.25f, -0.16f},
                              {3.4f, StandInPanel, true, TextAnchor::MiddleLeft, {3.4f, 0.42f}}, "");
    return view;
}

// The game's page in the store, over the whole screen as the store's app is.
StandInStorePageView* BuildStandInStorePage(Object* parent) {
    auto* view = AddScreen<StandInStorePageView>(parent, "StandInStorePage", depth::Notice + 1);
    Object* o = &view->Owner();
    // Opaque and larger than the screen, so nothing of the game shows through.
    AddBlocker(o, StandInPanel);
    const Color grey = Color::Hex(0x5f6368);
    const Color line = Color::Hex(0xdadce0);

    Object* back = Make("BackArrow", o, {-2.25f, 4.3f});
    // The shaft runs from -0.13 to 0.17. Each head bar is 0.18 long and turned 45 degrees, so both
    // start near x = -0.124 beside the shaft's left end and spread up and down from there.
    Sprite(back, "Face", {},
           {Shape::Circle({0, 0}, 0.3f, Color::Hex(0xe8eaed)),
            Shape::RoundedRect({0.02f, 0}, {0.3f, 0.06f}, 0.03f, StandInInk),
            Shape::RoundedRect({-0.06f, 0.07f}, {0.18f, 0.06f}, 0.03f, StandInInk).WithRotation(45),
            Shape::RoundedRect({-0.06f, -0.07f}, {0.18f, 0.06f}, 0.03f, StandInInk).WithRotation(-45)});
    AddTouchArea(back, {0.8f, 0.8f});
    StandInBadge(o, {0.45f, 4.3f}, "STAND-IN STORE PAGE");

    // The game's icon, name and maker.
    Object* header = Make("Header", o, {0, 2.95f});
    // The earth ends at 0.08 and the grass covers -0.06 to 0.10, hiding the seam; the coin floats
    // above both.
    Sprite(header, "Icon", {-1.65f, 0},
           {Shape::RoundedRect({0, 0}, {1.4f, 1.4f}, 0.3f, palette::ShaftDeep),
            Shape::RoundedRect({0, -0.22f}, {0.9f, 0.6f}, 0.1f, palette::Earth),
            Shape::RoundedRect({0, 0.02f}, {0.9f, 0.16f}, 0.06f, palette::Grass),
            Shape::Circle({0.18f, 0.36f}, 0.2f, palette::CoinDark),
            Shape::Circle({0.18f, 0.36f}, 0.14f, palette::Coin)});
    Caption(header, "Name", {0.85f, 0.35f}, {5.2f, StandInInk, true, TextAnchor::MiddleLeft, {3.2f, 0.6f}},
            "Quenlow");
    Caption(header, "Maker", {0.85f, -0.1f}, {2.8f, StandInBlue, true, TextAnchor::MiddleLeft, {3.2f, 0.4f}},
            "Quenlow Games");
    Caption(header, "Kind", {0.85f, -0.48f}, {2.4f, grey, false, TextAnchor::MiddleLeft, {3.2f, 0.35f}},
            "Action · Offers in-app purchases");

    Object* facts = Make("Facts", o, {0, 1.55f});
    // The upright lines at 0.85 to either side stand midway between the columns at -1.7, 0 and
    // 1.7.
    Sprite(facts, "Lines", {},
           {Shape::Rect({0, 0.42f}, {5.0f, 0.02f}, line), Shape::Rect({0, -0.42f}, {5.0f, 0.02f}, line),
            Shape::Rect({-0.85f, 0}, {0.02f, 0.5f}, line), Shape::Rect({0.85f, 0}, {0.02f, 0.5f}, line)});
    const struct {
        float x;
        const char* value;
        const char* label;
    } factList[] = {{-1.7f, "4.7 ★", "reviews"}, {0, "1M+", "downloads"}, {1.7f, "Free", "with ads"}};
    for (const auto& f : factList) {
        // f is a reference into the array, so its address less the array's start is the index and
        // the names become "Value0" to "Value2". Iterating by copy would make that subtraction
        // meaningless.
        Caption(facts, "Value" + std::to_string(&f - factList), {f.x, 0.12f},
                {3.0f, StandInInk, true, TextAnchor::MiddleCenter, {1.5f, 0.38f}}, f.value);
        Caption(facts, "Label" + std::to_string(&f - factList), {f.x, -0.2f},
                {2.1f, grey, false, TextAnchor::MiddleCenter, {1.5f, 0.3f}}, f.label);
    }

    // Where a player rates the game.
    Object* rate = Make("Rate", o, {0, 0.2f});
    Caption(rate, "Heading", {0, 0.45f}, {3.4f, StandInInk, true, TextAnchor::MiddleCenter, {4.8f, 0.45f}},
            "Rate this game");
    std::vector<Shape> stars;
    for (int i = 0; i < 5; ++i) {
        // The x of star i is 0.8 * (i - 2), so the five stand at -1.6, -0.8, 0, 0.8 and 1.6 about
        // the middle.
        const Vector2 at{0.8f * (static_cast<float>(i) - 2), -0.25f};
        stars.push_back(Star(at, 0.3f, grey));
        // A smaller star in the page's colour on top of the grey one leaves an outline. All the
        // stars end up in one sprite without touch areas, so they are a picture and not controls.
        stars.push_back(Star(at, 0.24f, StandInPanel));
    }
    Sprite(rate, "Stars", {}, std::move(stars));

    Caption(o, "Note", {0, -1.35f}, {2.4f, grey, false, TextAnchor::MiddleCenter, {4.6f, 1.0f}, true},
            "This page stands in for the store on the desktop: no rating leaves this computer. The game "
            "waits in the background until you go back to it.");
    // Empty until code writes the address.
    view->AddressText = Caption(o, "Address", {0, -2.3f},
                                {2.2f, StandInBlue, false, TextAnchor::MiddleCenter, {5.0f, 0.35f}}, "");
    view->BackButton = AddStandInButton(o, "BackButton", {0, -3.85f}, {4.2f, 0.8f}, StandInBlue, StandInPanel,
                                        "Back to the game");
    // The arrow at the top goes back too.
    auto* arrow = back->AddComponent<DialogButton>();
    // Kept apart from BackButton, so the view has to handle both.
    view->ArrowButton = arrow;
    return view;
}

// The lists, in the game's own colours under the stand-in's badge.
template <typename V>
V* BuildStandInList(Object* parent, const std::string& name, const std::string& title) {
    // Builds the frame shared by the two lists. V needs the fields SummaryText and CloseButton;
    // the rows are the caller's to add, between the summary at 3.25 and the close button, whose
    // top is at -3.65.
    auto* view = AddScreen<V>(parent, name, depth::Notice + 1);
    Object* o = &view->Owner();
    AddBlocker(o, SolidPanel);
    StandInBadge(o, {0, 4.45f}, "STAND-IN GAME SERVICES");
    Caption(o, "Title", {0, 3.85f}, {6.0f, palette::TextGold, true, TextAnchor::MiddleCenter, {5.0f, 0.8f}},
            title);
    view->SummaryText = Caption(o, "Summary", {0, 3.25f},
                                {2.8f, palette::TextDim, false, TextAnchor::MiddleCenter, {5.0f, 0.4f}}, "");
    view->CloseButton = AddStandInButton(o, "CloseButton", {0, -4.05f}, {3.0f, 0.8f}, palette::TextGold,
                                         palette::Panel.WithAlpha(1), "Close");
    return view;
}

StandInLeaderboardView* BuildStandInLeaderboard(Object* parent) {
    auto* view = BuildStandInList<StandInLeaderboardView>(parent, "StandInLeaderboard", "Leaderboard");
    Object* rows = Make("Rows", &view->Owner(), {0, 2.1f});
    Caption(rows, "Heading", {0, 0.55f}, {2.6f, palette::TextDim, true, TextAnchor::MiddleCenter, {5, 0.3f}},
            "BEST DEPTH");
    // Six rows 0.86 apart put the last centre at 2.1 - 4.3 = -2.2, well above the close button. A
    // row is 0.72 high, so 0.14 stays free between neighbours.
    constexpr int Count = 6;
    constexpr float Step = 0.86f;
    for (int i = 0; i < Count; ++i) {
        Object* row = Make("Row" + std::to_string(i), rows, {0, -Step * static_cast<float>(i)});
        Panel(row, "Back", {}, {4.9f, 0.72f}, Shade(palette::Panel.WithAlpha(1), 1.35f), 0.2f);
        // A gold frame over the whole row. It is left on here in each row and handed over in
        // StandInRow, so it can be switched row by row.
        Object* mark = Make("Mark", row, {}, -0.01f);
        Sprite(mark, "Edge", {},
               {Shape::RoundedRect({0, 0}, {4.9f, 0.72f}, 0.2f, palette::TextGold.WithAlpha(0.25f))
                    .WithOutline(palette::TextGold, 0.05f)});
        StandInRow r;
        r.Row = row;
        r.Mark = mark;
        // The row's three texts are named by position because both lists share the struct; here
        // they are rank, player and score.
        r.First = Caption(row, "Rank", {-2.1f, 0},
                          {3.6f, palette::TextGold, true, TextAnchor::MiddleCenter, {0.5f, 0.5f}}, "");
        r.Second = Caption(row, "Player", {-0.5f, 0},
                           {3.0f, palette::Text, true, TextAnchor::MiddleLeft, {2.3f, 0.5f}}, "");
        r.Third = Caption(row, "Score", {1.55f, 0},
                          {3.0f, palette::Text, false, TextAnchor::MiddleRight, {1.4f, 0.5f}}, "");
        // Pushed from the top down, so Rows[i] is the object "Row" plus i. The rows are a fixed
        // set, so the view has six to fill.
        view->Rows.push_back(r);
    }
    return view;
}

StandInAchievementsView* BuildStandInAchievements(Object* parent) {
    auto* view = BuildStandInList<StandInAchievementsView>(parent, "StandInAchievements", "Achievements");
    Object* rows = Make("Rows", &view->Owner(), {0, 2.85f});
    // Twenty rows just fit: the last is centred at 2.85 - 19 * 0.33 = -3.42 and ends at -3.585,
    // while the close button begins at -3.65. A longer list needs a smaller step.
    constexpr int Count = 20;
    constexpr float Step = 0.33f;
    for (int i = 0; i < Count; ++i) {
        Object* row = Make("Row" + std::to_string(i), rows, {0, -Step * static_cast<float>(i)});
        // Every second row gets a lighter band exactly one step high, so bands and gaps alternate
        // evenly.
        if (i % 2 == 0)
            Sprite(row, "Back", {},
                   {Shape::RoundedRect({0, 0}, {5.0f, Step}, 0.08f, Shade(SolidPanel, 1.3f))});
        // The dim medal belongs to the row; the gold one under "Mark" is slightly larger and hides
        // it while the mark is on.
        Sprite(row, "Medal", {-2.3f, 0}, {Shape::Circle({0, 0}, 0.11f, palette::TextDim.WithAlpha(0.5f))});
        Object* mark = Make("Mark", row, {}, -0.01f);
        Sprite(mark, "Medal", {-2.3f, 0},
               {Shape::Circle({0, 0}, 0.13f, palette::TextGold),
                Shape::Circle({0, 0}, 0.06f, palette::CoinShine)});
        StandInRow r;
        r.Row = row;
        r.Mark = mark;
        // The title box spans -2.08 to -0.08 and the description box starts at about 0, so long
        // texts shrink instead of running into each other. Third is not assigned in this list.
        r.First = Caption(row, "Title", {-1.08f, 0},
                          {2.3f, palette::Text, true, TextAnchor::MiddleLeft, {2.0f, 0.3f}}, "");
        r.Second = Caption(row, "Description", {1.22f, 0},
                           {2.0f, palette::TextDim, false, TextAnchor::MiddleLeft, {2.45f, 0.3f}}, "");
        view->Rows.push_back(r);
    }
    return view;
}

// The store's immediate-update screen: the game's icon, what the update is, and its two buttons, or
// its progress bar once the player updates.
StandInUpdateView* BuildStandInUpdate(Object* parent) {
    // Two states share the panel: a pair of buttons and a progress group at nearly the same
    // height. Both are built here and handed to the view.
    auto* view = AddScreen<StandInUpdateView>(parent, "StandInUpdate", depth::Notice + 1);
    Object* o = &view->Owner();
    AddBlocker(o, Color(0, 0, 0, 0.7f));
    Object* panel = Make("Panel", o, {0, -0.2f});
    Panel(panel, "Back", {}, {5.0f, 6.2f}, StandInPanel, 0.25f);
    StandInBadge(panel, {0, 2.65f}, "STAND-IN STORE UPDATE");
    // The plain rectangle squares off the top of the rounded earth while its bottom keeps the
    // icon's own corner radius of 0.26. The grass then covers the earth's upper edge at -0.05, and
    // the arrow is one polygon pointing down into it.
    Sprite(panel, "Icon", {0, 1.65f},
           {Shape::RoundedRect({0, 0}, {1.1f, 1.1f}, 0.26f, palette::ShaftLight),
            Shape::RoundedRect({0, -0.3f}, {1.1f, 0.5f}, 0.26f, palette::Earth),
            Shape::Rect({0, -0.18f}, {1.1f, 0.26f}, palette::Earth),
            Shape::Rect({0, -0.07f}, {1.1f, 0.06f}, palette::Grass),
            Shape::Circle({0.18f, -0.34f}, 0.15f, palette::Coin),
            Shape::Circle({0.14f, -0.3f}, 0.05f, palette::CoinShine),
            Shape::Polygon({{-0.3f, 0.42f},
                            {-0.1f, 0.42f},
                            {-0.1f, 0.12f},
                            {0.05f, 0.12f},
                            {-0.2f, -0.12f},
                            {-0.45f, 0.12f},
                            {-0.3f, 0.12f}},
                           palette::Helmet)});
    // The title, the text and both buttons use terms and follow the player's language, while the
    // badge and the note remain English captions.
    Label(panel, "Title", {0, 0.75f}, {4.4f, StandInInk, true, TextAnchor::MiddleCenter, {4.6f, 0.6f}},
          "UpdateTitle");
    Label(panel, "Text", {0, -0.05f},
          {2.9f, StandInInk, false, TextAnchor::MiddleCenter, {4.4f, 1.05f}, true}, "UpdateText");
    Caption(panel, "Note", {0, -0.98f},
            {2.3f, Color::Hex(0x5f6368), false, TextAnchor::MiddleCenter, {4.4f, 0.5f}, true},
            "This prompt stands in for the store on the desktop: nothing is downloaded or installed.");
    // The object's name and the term happen to be the same word; the last argument makes the
    // second one a term.
    view->UpdateButton = AddStandInButton(panel, "UpdateButton", {0, -1.78f}, {4.2f, 0.72f}, StandInBlue,
                                          StandInPanel, "UpdateButton", true);
    view->NotNowButton = AddStandInButton(panel, "NotNowButton", {0, -2.6f}, {4.2f, 0.72f},
                                          Color::Hex(0xe8eaed), StandInBlue, "NotNow", true);
    // The bar fills from its left end: its fill's origin sits there and is scaled along x.
    constexpr float BarWidth = 4.0f;
    // At -2.15 it lies between the two buttons, at -1.78 and -2.6, and would overlap them if all
    // were shown together.
    Object* progress = Make("Progress", panel, {0, -2.15f});
    view->Progress = progress;
    Label(progress, "Text", {0, 0.45f}, {3.2f, StandInInk, true, TextAnchor::MiddleCenter, {4.2f, 0.45f}},
          "UpdateProgress");
    Sprite(progress, "Track", {},
           {Shape::RoundedRect({0, 0}, {BarWidth, 0.16f}, 0.08f, Color::Hex(0xe8eaed))});
    // The origin is at the track's left end, -2, and the bar is drawn from 0 to 4 in front of it.
    // An x scale of 0.25 thus fills from -2 to -1. As built the scale is 1, which is a full bar.
    Object* fill = Make("Fill", progress, {-BarWidth / 2, 0}, -0.01f);
    Sprite(fill, "Bar", {}, {Shape::Rect({BarWidth / 2, 0}, {BarWidth, 0.16f}, StandInBlue)});
    view->ProgressFill = fill;
    return view;
}

// A notification that fires while the game is played, in the game's own look: a dark panel with
// the gift's colours.
NotificationToastView* BuildNotificationToast(Object* parent) {
    // Taller than the achievement toast at 1.3, so it rests a little lower and hides higher: at
    // 5.7 its lower edge is at 5.05, above the frame's top.
    auto* view = AddToast<NotificationToastView>(parent, "NotificationToast", 3.95f, 5.7f);
    Object* panel = ToastPanel(view);
    Panel(panel, "Back", {}, {5.1f, 1.3f}, SolidPanel, 0.3f);
    // From back to front: a soft glow, the box, the wider lid over its top, the ribbon down across
    // both, and two discs as the bow.
    Sprite(panel, "Gift", {-2.0f, 0},
           {Shape::Circle({0, 0}, 0.44f, palette::Gift.WithAlpha(0.25f)),
            Shape::RoundedRect({0, -0.08f}, {0.52f, 0.4f}, 0.05f, palette::Gift),
            Shape::RoundedRect({0, 0.14f}, {0.62f, 0.16f}, 0.04f, palette::GiftDark),
            Shape::Rect({0, -0.02f}, {0.1f, 0.54f}, palette::Coin),
            Shape::Circle({-0.1f, 0.27f}, 0.08f, palette::Coin),
            Shape::Circle({0.1f, 0.27f}, 0.08f, palette::Coin)});
    // Both texts are Values, filled by code when a notification comes, and start empty.
    view->TitleText = Value(panel, "Title", {0.35f, 0.3f},
                            {3.2f, palette::TextGold, true, TextAnchor::MiddleLeft, {3.9f, 0.38f}}, "");
    view->BodyText = Value(panel, "Text", {0.35f, -0.17f},
                           {2.6f, palette::Text, false, TextAnchor::MiddleLeft, {3.9f, 0.6f}, true}, "");
    return view;
}

}  // namespace

// Builds two groups: the game's own screens go straight into the registry, the others into a
// StandInScreensView. Either way the fields are set first, because StartHidden reads the views
// back through them.
void BuildServiceScreens(Object* guiRoot, GuiViews& views) {
    views.WheelView = BuildWheel(guiRoot);
    views.ConsentError = BuildConsentError(guiRoot);
    // Comes after both builders have finished, so each part they made is switched off, timelines
    // excepted.
    StartHidden({views.WheelView.Get(), views.ConsentError.Get()});

    // Not screens of the game: under a holder of their own, so the game's hiding of every screen
    // leaves a stand-in that is up alone.
    Object* holder = Make("StandIns", guiRoot);
    // Holds the references to the ten screens below, which are not entered in views; code that
    // wants one of them goes through this component.
    auto* screens = holder->AddComponent<StandInScreensView>();
    screens->Consent = BuildStandInConsent(holder);
    screens->Ad = BuildStandInAd(holder);
    screens->Store = BuildStandInStore(holder);
    screens->SignIn = BuildStandInSignIn(holder);
    screens->Toast = BuildStandInToast(holder);
    screens->Leaderboard = BuildStandInLeaderboard(holder);
    screens->Achievements = BuildStandInAchievements(holder);
    screens->Notification = BuildNotificationToast(holder);
    screens->Update = BuildStandInUpdate(holder);
    screens->StorePage = BuildStandInStorePage(holder);
    StartHidden({screens->Consent.Get(), screens->Ad.Get(), screens->Store.Get(), screens->SignIn.Get(),
                 screens->Toast.Get(), screens->Leaderboard.Get(), screens->Achievements.Get(),
                 screens->Notification.Get(), screens->Update.Get(), screens->StorePage.Get()});
}

}  // namespace game::screens
