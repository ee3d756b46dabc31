// The character board and the character pop-ups: the free, buy and get screens, the deal and its
// banner.

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/CharacterScenes.h"
#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/anim/TimelineEvent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "player/Characters.h"
#include "ui/CharacterBuyView.h"
#include "ui/CharacterDealMessageView.h"
#include "ui/CharacterDealView.h"
#include "ui/CharacterFreeView.h"
#include "ui/CharacterGetView.h"
#include "ui/CharacterSelectItem.h"
#include "ui/CharacterSelectView.h"
#include "ui/CharacterTorsSelect.h"
#include "ui/GuiScroll.h"
#include "ui/GuiViews.h"

namespace game::screens {

namespace {

using engine::TextAnchor;

// The board sits over the title screen and the pause menu, the pop-ups over the board and the
// settings.
constexpr int BoardDepth = depth::Pause + 1;
constexpr int PopupDepth = depth::Settings + 1;

// The list: a window below the header, in reference pixels inside (the scroll's scale is a hundredth
// of a unit), with plates of 2.4 x 3 units in two columns.
constexpr float PixelScale = 0.01f;
constexpr float WindowY = -0.45f;
// Two plates and their gap take 2 x 2.4 + 0.14 = 4.94 units of the 5.3, which leaves 0.18 free on
// either side.
constexpr Vector2 WindowSize{5.3f, 7.7f};
constexpr Vector2 PlateSize{2.4f, 3.0f};
constexpr float ColumnGap = 0.14f;
constexpr float RowGap = 0.16f;
// The window spans -4.3 to 3.4 in y. The header and the footer are measured from these two edges,
// so moving or resizing the window resizes them with it.
constexpr float HeaderBottom = WindowY + WindowSize.y / 2;
constexpr float FooterTop = WindowY - WindowSize.y / 2;

// Runs an action when the timeline reaches its moment.
class CallAt : public engine::TimelineEvent {
public:
    // A duration of zero makes it a moment rather than a span. The action is kept as long as the
    // event lives, so what it captures by pointer must live as long.
    CallAt(float at, std::function<void()> action_) : TimelineEvent(at, 0), action(std::move(action_)) {}

protected:
    void OnTrigger(float) override {
        if (action) action();
    }

private:
    std::function<void()> action;
};

// Rim, face and a slot down the middle, all in proportion to the radius and listed from back to
// front.
std::vector<Shape> CoinIcon(float radius) {
    return {Shape::Circle({0, 0}, radius, palette::CoinDark),
            Shape::Circle({0, 0}, radius * 0.78f, palette::Coin),
            Shape::Rect({0, 0}, {radius * 0.22f, radius * 0.9f}, palette::CoinDark)};
}

// The shackle is a filled shape with a smaller one in the opaque panel colour laid over it to look
// like a hole; the body comes last and covers the shackle's lower end.
std::vector<Shape> Padlock(const Color& colour) {
    return {Shape::RoundedRect({0, 0.12f}, {0.22f, 0.26f}, 0.1f, colour).WithOutline(colour, 0.05f),
            Shape::RoundedRect({0, 0.12f}, {0.12f, 0.16f}, 0.05f, palette::Panel.WithAlpha(1)),
            Shape::RoundedRect({0, -0.04f}, {0.34f, 0.26f}, 0.05f, colour)};
}

// The sign of side picks the direction and its size stretches the width only: 1 puts the tip at x
// = 0.1, -1.6 puts it at -0.16 with the base at 0.096, and the height stays 0.26.
std::vector<Shape> Arrow(float side, const Color& colour) {
    return {Shape::Polygon({{0.1f * side, 0}, {-0.06f * side, 0.13f}, {-0.06f * side, -0.13f}}, colour)};
}

// A dark frame around a hole of that size: everything but the plate goes dim.
std::vector<Shape> FrameAround(Vector2 hole, const Color& colour) {
    // The two bands run the full width, and the side pieces are only as high as the hole, so no
    // two pieces overlap and a translucent colour stays even. With a cover of 20 and a hole 3
    // high, band is 8.5 and the upper one, centred at 5.75, reaches from 1.5 to 10.
    const float big = CoverSize;
    const float side = (big - hole.x) / 2, band = (big - hole.y) / 2;
    return {Shape::Rect({0, (hole.y + band) / 2}, {big, band}, colour),
            Shape::Rect({0, -(hole.y + band) / 2}, {big, band}, colour),
            Shape::Rect({-(hole.x + side) / 2, 0}, {side, hole.y}, colour),
            Shape::Rect({(hole.x + side) / 2, 0}, {side, hole.y}, colour)};
}

// One plate, named after its character's Scene with "Select", with a carousel of the figures given;
// at, in the parent's units. Without figures (the pop-ups' reference plates) it is the frame alone.
CharacterSelectItem* AddPlate(Object* parent, const std::string& scene, Vector2 at, float scale,
                              const std::vector<std::string>& figures) {
    // The scene "ada" gives an object named "AdaSelect". The cast is needed because toupper is
    // undefined for negative char values.
    std::string name = scene;
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    Object* o = Make(name + "Select", parent, at);
    o->SetLocalScale({scale, scale, 1});
    auto* item = o->AddComponent<CharacterSelectItem>();

    Object* b = Make("Button", o);
    auto* button = b->AddComponent<GuiButton>();
    button->PressedScale = 1.04f;
    AddTouchArea(b, PlateSize);
    // Set before the early return, so a reference plate has its button too; the item's other parts
    // are left unset there.
    item->SelectButton = button;
    // A reference plate only marks a place.
    if (figures.empty()) {
        // Keeps the focus from landing on a plate that has nothing to show.
        button->Focusable = false;
        return item;
    }
    AddFocusRing(*button,
                 Shape::RoundedRect({0, 0}, PlateSize + Vector2{0.12f, 0.12f}, 0.26f, palette::TextGold));

    const Color face = palette::ShaftLight;
    // The item gets the object that carries the sprite, not the sprite itself, so what hangs below
    // that object goes along with the picture.
    item->PlateContent =
        &Sprite(b, "PlateContent", {},
                {Shape::RoundedRect({0, 0}, PlateSize, 0.22f, face),
                 Shape::RoundedRect({0, 0.28f}, {PlateSize.x - 0.3f, 1.9f}, 0.16f, palette::ShaftDeep)})
             ->Owner();
    // The fill is fully transparent, so only the outline shows over the plate; the mask below is
    // made the same way.
    item->Frame = &Sprite(b, "Frame", {},
                          {Shape::RoundedRect({0, 0}, PlateSize, 0.22f, face.WithAlpha(0))
                               .WithOutline(palette::PanelEdge, 0.05f)})
                       ->Owner();
    Object* flash = &Sprite(b, "Flash", {},
                            {Shape::RoundedRect({0, 0}, PlateSize, 0.22f, palette::Lamp.WithAlpha(0.18f))})
                         ->Owner();
    // The flash, the mask, its complement and the effect all start switched off, and the item
    // holds on to them for later.
    flash->SetActive(false);
    item->Flash = flash;
    Object* mask = &Sprite(b, "Mask", {0, 0},
                           {Shape::RoundedRect({0, 0}, PlateSize, 0.22f, palette::Text.WithAlpha(0))
                                .WithOutline(palette::TextGold, 0.07f)})
                        ->Owner();
    mask->SetActive(false);
    item->Mask = mask;
    // A child of the plate's root and not of the button. At z -0.2 it lies in front of the plate's
    // own parts, while the board's header and footer at -0.4 still lie in front of it.
    Object* complement = &Sprite(o, "MaskComplement", {}, FrameAround(PlateSize, palette::Shade))->Owner();
    complement->SetLocalPosition({0, 0, -0.2f});
    complement->SetActive(false);
    item->MaskComplement = complement;

    Object* states = Make("StatesParent", b);
    item->StatesParent = states;
    Object* effect =
        &Sprite(states, "Effect", {0, 0.3f},
                {Shape::Circle({0, 0}, 1.1f, palette::Ray), Shape::Circle({0, 0}, 0.8f, palette::CoinHalo)})
             ->Owner();
    effect->SetActive(false);
    item->Effect = effect;

    // On the picture, so that the pop-ups lifting the picture out of the board lift the figure, its
    // name and its price with it.
    Object* carousel = Make("Tors", item->PlateContent.Get());
    // Its torses are filled below with one figure for each name given, in the same order.
    auto* tors = carousel->AddComponent<CharacterTorsSelect>();
    Object* figuresParent = Make("Figures", carousel, {}, -0.05f);
    tors->objectsTemp = figuresParent;
    // The place and size for the figures: 1.55 times their own scale and 0.32 up, close to the
    // centre of the dark recess at 0.28.
    Object* place = Make("Figure", figuresParent, {0, 0.32f});
    place->SetLocalScale({1.55f, 1.55f, 1});
    tors->spriteTransform = place;
    for (const std::string& figure : figures)
        tors->torses.push_back(CharacterFigure(figure));

    // The unlocked state has nothing to show; the locked one carries the padlock in the plate's
    // upper right corner.
    Object* unlocked = Make("Unlocked", carousel);
    tors->unlockedState = unlocked;
    Object* locked = Make("Locked", carousel);
    tors->lockedState = locked;
    Sprite(locked, "Padlock", {0.86f, 1.13f}, Padlock(palette::TextDim));

    // Name and price share the place at y = -1.1, so either can be read only while the other is
    // switched off. The text starts out as the scene's name.
    item->NamePlate = Value(carousel, "Name", {0, -1.1f},
                            {4.6f, palette::Text, true, TextAnchor::MiddleCenter, {2.2f, 0.55f}}, scene);
    tors->textName = &item->NamePlate->Owner();
    Object* sum = Make("Price", carousel, {0, -1.1f});
    Sprite(sum, "Coin", {-0.64f, 0}, CoinIcon(0.17f));
    Value(sum, "Text", {0.18f, 0}, {4.6f, palette::TextGold, true, TextAnchor::MiddleCenter, {1.3f, 0.55f}},
          "0");
    tors->textSum = sum;

    // Arrows only where there is more than one figure to turn to.
    if (figures.size() > 1) {
        AddIconButton(carousel, "Left", {-0.95f, 0.32f}, 0.42f, HudPill, Arrow(-1, palette::Text));
        AddIconButton(carousel, "Right", {0.95f, 0.32f}, 0.42f, HudPill, Arrow(1, palette::Text));
    }
    return item;
}

// Builds the board from back to front: the blocker, the scrolling window with its plates, then the
// header and the footer over them. The timelines at the end move the plates and the header by the
// names given here.
CharacterSelectView* BuildBoard(Object* root) {
    auto* view = AddScreen<CharacterSelectView>(root, "CharacterSelect", BoardDepth);
    Object* o = &view->Owner();
    AddBlocker(o, palette::ShaftDeep.WithAlpha(1));

    Object* parent = Make("CharactersParent", o);
    view->CharactersParent = parent;
    Object* window = Make("Scroll", parent, {0, WindowY});
    // From here down, positions are in reference pixels: the window of 5.3 x 7.7 units is 530 x
    // 770 inside, so lengths in units are divided by PixelScale before they are handed in.
    window->SetLocalScale({PixelScale, PixelScale, 1});
    AddTouchArea(window, WindowSize / PixelScale);
    auto* scroll = window->AddComponent<GuiScroll>();
    scroll->Horizontal = false;
    view->GuiScroll = scroll;
    Object* content = Make("Content", window);
    scroll->Content = content;

    const auto& list = Characters::List();
    const float pitchX = PlateSize.x + ColumnGap, pitchY = PlateSize.y + RowGap;
    // Rounds up, so an odd last character gets a row of its own: five characters give three rows,
    // and an empty list gives none.
    const int rows = (static_cast<int>(list.size()) + 1) / 2;
    for (size_t i = 0; i < list.size(); ++i) {
        const int row = static_cast<int>(i) / 2, column = static_cast<int>(i) % 2;
        // Places count from the window's centre, y upwards. The first plate is at (-127, 219):
        // half a pitch to the left, and 3.85 - 0.16 - 1.5 = 2.19 units up. Index 3 is row 1,
        // column 1, so it is at (127, -97), one pitch of 316 lower.
        const Vector2 at{
            (column == 0 ? -pitchX / 2 : pitchX / 2) / PixelScale,
            (WindowSize.y / 2 - RowGap - PlateSize.y / 2 - pitchY * static_cast<float>(row)) / PixelScale};
        // A scale of 100 undoes the window's hundredth, so the plate keeps its 2.4 x 3 units.
        AddPlate(content, list[i].Scene, at, 1 / PixelScale, {list[i].Scene});
    }
    // One gap above the first row and one below each row: three rows need 0.16 + 3 x 3.16 = 9.64
    // units, or 964 pixels, against the window's 770.
    scroll->ContentSize = {WindowSize.x / PixelScale,
                           (RowGap + pitchY * static_cast<float>(rows)) / PixelScale, 0};

    // The header and the footer hide the plates that scroll under them, and take their touches.
    Object* header = Make("Header", o, {0, (FrameTop + HeaderBottom) / 2}, -0.4f);
    // The strip from the top of the frame down to the window; FrameTop has to lie above 3.4 for it
    // to have any height.
    const float headerHeight = FrameTop - HeaderBottom;
    // The rectangle is raised by a quarter of CoverSize and made taller by half of it, so its
    // lower edge stays at the header's bottom while the upper one goes CoverSize / 2 past the
    // header's top. The touch area keeps to the header itself.
    Sprite(header, "Back", {},
           {Shape::Rect({0, CoverSize / 4}, {CoverSize, headerHeight + CoverSize / 2},
                        palette::ShaftDeep.WithAlpha(1)),
            Shape::Rect({0, -headerHeight / 2}, {CoverSize, 0.04f}, palette::PanelEdge)});
    AddTouchArea(header, {CoverSize, headerHeight});
    header->AddComponent<GuiView>();
    Label(header, "Title", {-0.45f, 0.02f},
          {5.4f, palette::Text, true, TextAnchor::MiddleCenter, {2.6f, 0.7f}}, "Characters");
    view->BackButton =
        AddIconButton(header, "BackButton", {-2.2f, 0}, 0.7f, HudPill, Arrow(-1.6f, palette::Text));
    Object* coins = Make("Coins", header, {1.9f, 0});
    Sprite(coins, "Back", {0, 0}, {Shape::RoundedRect({0, 0}, {1.3f, 0.56f}, 0.28f, palette::PanelEdge)});
    Sprite(coins, "Icon", {-0.38f, 0}, CoinIcon(0.18f));
    view->CoinsText = Value(coins, "Text", {0.25f, 0},
                            {4.4f, palette::TextGold, true, TextAnchor::MiddleCenter, {1.0f, 0.5f}}, "0");

    // The bottom of the frame is at -FrameTop, so the footer's middle is half of FooterTop -
    // FrameTop, and its height is FooterTop + FrameTop, FooterTop being negative.
    Object* footer = Make("Footer", o, {0, (FooterTop - FrameTop) / 2}, -0.4f);
    const float footerHeight = FooterTop + FrameTop;
    // The header's back turned over: the upper edge stays at FooterTop and the extra length goes
    // down.
    Sprite(footer, "Back", {},
           {Shape::Rect({0, -CoverSize / 4}, {CoverSize, footerHeight + CoverSize / 2},
                        palette::ShaftDeep.WithAlpha(1)),
            Shape::Rect({0, footerHeight / 2}, {CoverSize, 0.04f}, palette::PanelEdge)});
    AddTouchArea(footer, {CoverSize, footerHeight});
    footer->AddComponent<GuiView>();

    auto [intro, outro] = AddIntroOutro(o, 0.25f, 0.18f);
    // The paths climb one step and then find the screen's children by name, so renaming one of
    // them breaks its track. Each move of the intro has to end where the object was placed above,
    // and the outro has to start there.
    Fade(intro, "../Shade", EaseOut(0, 0, 0.15f, 1));
    MoveY(intro, "../CharactersParent", EaseOut(0, -1.5f, 0.25f, 0));
    MoveY(intro, "../Header", EaseOut(0, FrameTop + 1.0f, 0.25f, (FrameTop + HeaderBottom) / 2));
    Fade(outro, "../Shade", EaseIn(0, 1, 0.18f, 0));
    MoveY(outro, "../CharactersParent", EaseIn(0, 0, 0.18f, -1.5f));
    MoveY(outro, "../Header", EaseIn(0, (FrameTop + HeaderBottom) / 2, 0.18f, FrameTop + 1.0f));
    return view;
}

// The reference plate of a pop-up: where and how large the board's plate must appear.
CharacterSelectItem* AddReference(Object* view, float y, float scale) {
    // The empty list of figures makes AddPlate stop after the button. What matters is the place
    // and the scale: 1.45 stands for a plate of 3.48 x 4.35 units.
    return AddPlate(view, "ada", {0, y}, scale, {});
}

// The backdrop behind a pop-up's plate, kept off like the reference.
Object* AddBackCharacters(Object* view) {
    // At z 0.1 it lies behind the plate, which is at 0.
    Object* o = Make("BackCharacters", view, {0, 0.4f}, 0.1f);
    Sprite(o, "Glow", {}, {Shape::Circle({0, 0}, 2.4f, palette::Ray)});
    return o;
}

// The object is named CharacterName whatever text it gets, because the tracks of the free and the
// get screens scale it by that name.
LocalizedText* Headline(Object* parent, Vector2 at, const std::string& text = "") {
    return Value(parent, "CharacterName", at,
                 {5.6f, palette::TextGold, true, TextAnchor::MiddleCenter, {5.0f, 1.3f}, true}, text);
}

// What the free and the get screens share: the shade, the backdrop and the reference plate, the
// headline over them and the play button under them, and their motion.
template <typename V>
IntroOutro AddHandOver(V* view, float outroSeconds) {
    // V needs the fields BackCharacters, SelectAda, CharacterName and PlayButton besides Owner();
    // the two views have to share no more than that.
    Object* o = &view->Owner();
    AddBlocker(o, palette::Shade);
    view->BackCharacters = AddBackCharacters(o);
    view->SelectAda = AddReference(o, 0.4f, 1.45f);
    view->CharacterName = Headline(o, {0, 3.55f});
    // The button hangs on an object of its own, so the tracks can move Bottom while the button
    // keeps its zero place inside it.
    view->PlayButton = AddButton(Make("Bottom", o, {0, -3.5f}), "PlayButton", {}, {3.0f, 1.0f},
                                 ButtonStyle::Primary, "Play", 6);
    // outroSeconds is both the length of the outro and the end of its curves, so they finish
    // together. The timelines are returned so that the caller can add events and tracks of its
    // own.
    IntroOutro t = AddIntroOutro(o, 0.3f, outroSeconds);
    Fade(t.Intro, "../Shade", EaseOut(0, 0, 0.2f, 1));
    ScaleXY(t.Intro, "../CharacterName", Pop(0.05f, 0.3f, 0.3f, 1));
    MoveY(t.Intro, "../Bottom", EaseOut(0, -6, 0.3f, -3.5f));
    Fade(t.Outro, "../Shade", EaseIn(0, 1, outroSeconds, 0));
    MoveY(t.Outro, "../Bottom", EaseIn(0, -3.5f, outroSeconds, -6));
    return t;
}

CharacterFreeView* BuildFree(Object* root) {
    auto* view = AddScreen<CharacterFreeView>(root, "CharacterFree", PopupDepth);
    // The event below comes at 0.28 of the intro's 0.3 seconds, when the shade has been full since
    // 0.2 and the play button has nearly arrived.
    IntroOutro t = AddHandOver(view, 0.2f);
    // The picture turns to the freed one once the screen is up.
    t.Intro.Event(std::make_unique<CallAt>(0.28f, [view] { view->SwapPictureToFree(); }));
    return view;
}

CharacterBuyView* BuildBuy(Object* root) {
    auto* view = AddScreen<CharacterBuyView>(root, "CharacterBuy", PopupDepth);
    Object* o = &view->Owner();
    // Unlike the free and the get screens, this one puts up no shade or headline here; the touch
    // area and the GuiView below cover the panel alone.
    view->BackCharacters = AddBackCharacters(o);
    view->SelectAda = AddReference(o, 0.6f, 1.35f);
    Object* panel = Make("Panel", o, {0, -3.5f});
    Panel(panel, "Back", {}, {5.0f, 2.1f}, SolidPanel, 0.3f);
    AddTouchArea(panel, {5.0f, 2.1f});
    panel->AddComponent<GuiView>();
    view->DescriptionText =
        Value(panel, "Description", {0, 0.6f},
              {3.6f, palette::TextDim, false, TextAnchor::MiddleCenter, {4.6f, 0.5f}}, "");
    // In the panel, which spans -2.5 to 2.5, Back takes -2.3 to -0.6 and Buy -0.35 to 2.25, which
    // leaves 0.25 between them.
    view->BuyButton = AddButton(panel, "BuyButton", {0.95f, -0.25f}, {2.6f, 0.9f}, ButtonStyle::Primary,
                                "CharacterBuyFor", 4.6f);
    // The button's text is its child named Label. The lookup is used unchecked, so a child of that
    // name with a LocalizedText has to exist.
    view->BuyText = view->BuyButton->Owner().Find("Label")->GetComponent<LocalizedText>();
    view->BackButton =
        AddButton(panel, "BackButton", {-1.45f, -0.25f}, {1.7f, 0.9f}, ButtonStyle::Secondary, "Back", 4.4f);
    auto [intro, outro] = AddIntroOutro(o, 0.25f, 0.18f);
    // Slides up from 3 units below its place and leaves the same way; -3.5 has to match the place
    // given to the panel above.
    MoveY(intro, "../Panel", EaseOut(0, -6.5f, 0.25f, -3.5f));
    MoveY(outro, "../Panel", EaseIn(0, -3.5f, 0.18f, -6.5f));
    return view;
}

CharacterGetView* BuildGet(Object* root) {
    auto* view = AddScreen<CharacterGetView>(root, "CharacterGet", PopupDepth);
    Object* o = &view->Owner();
    IntroOutro t = AddHandOver(view, 0.25f);
    view->Description = Value(o, "Description", {0, 2.7f},
                              {3.6f, palette::TextDim, false, TextAnchor::MiddleCenter, {4.6f, 0.5f}}, "");
    // A touch area over the picture, at the height of 0.4 and the scale of 1.45 that AddHandOver
    // gives the reference plate; these numbers have to change together. The focus passes it by.
    Object* pose = Make("PoseButton", Make("Pose", o, {0, 0.4f}));
    view->PoseButton = pose->AddComponent<GuiButton>();
    view->PoseButton->Focusable = false;
    AddTouchArea(pose, PlateSize * 1.45f);
    // Near the start of the intro, long before the play button arrives at 0.3, so the picture is
    // asked for while the shade is still coming in.
    t.Intro.Event(std::make_unique<CallAt>(0.05f, [view] { view->ShowCharacterPicture(); }));
    // 0.25 repeats the outro length given to AddHandOver, so the headline is gone just as the
    // outro ends.
    ScaleXY(t.Outro, "../CharacterName", EaseIn(0, 1, 0.25f, 0));
    return view;
}

CharacterDealView* BuildDeal(Object* root) {
    auto* view = AddScreen<CharacterDealView>(root, "CharacterDeal", PopupDepth);
    Object* o = &view->Owner();
    Dialog dialog = AddDialog(o, {4.6f, 3.2f}, 0.2f);
    view->Text = Label(dialog.Panel, "Text", {0, 0.65f},
                       {4.4f, palette::Text, false, TextAnchor::MiddleCenter, {4.1f, 1.3f}, true},
                       "CharacterDealText");
    // Buy reaches from -0.02 down to -0.88, where the quiet button begins; that one ends at -1.48,
    // just 0.12 above the dialog's lower edge at -1.6. A taller button therefore needs a taller
    // dialog.
    view->BuyButton = AddButton(dialog.Panel, "BuyButton", {0, -0.45f}, {3.2f, 0.86f}, ButtonStyle::Primary,
                                "CharacterDealBuy", 4.6f);
    view->BuyText = view->BuyButton->Owner().Find("Label")->GetComponent<LocalizedText>();
    view->ResetButton =
        AddButton(dialog.Panel, "ResetButton", {0, -1.18f}, {2.4f, 0.6f}, ButtonStyle::Quiet, "NotNow", 3.8f);
    return view;
}

// A banner and nothing more: no blocker, touch area or button is added to it here. It lies at the
// depth of the head-up display and keeps to the top, while the other screens here use the default
// alignment.
CharacterDealMessageView* BuildDealMessage(Object* root) {
    auto* view = AddScreen<CharacterDealMessageView>(root, "CharacterDealMessage", depth::Hud,
                                                     HorizontalAlignment::Center, VerticalAlignment::Top);
    Object* o = &view->Owner();
    Object* banner = Make("Banner", o, {0, 3.5f});
    Sprite(banner, "Back", {}, {Shape::RoundedRect({0, 0}, {4.8f, 0.7f}, 0.35f, HudPill)});
    view->Name = Value(banner, "Name", {},
                       {4.2f, palette::TextGold, true, TextAnchor::MiddleCenter, {4.5f, 0.55f}}, "");
    auto [intro, outro] = AddIntroOutro(o, 0.25f, 0.2f);
    // Drops in from 2 units above its place and leaves the same way; 3.5 has to match the place
    // given to the banner.
    MoveY(intro, "../Banner", EaseOut(0, 5.5f, 0.25f, 3.5f));
    MoveY(outro, "../Banner", EaseIn(0, 3.5f, 0.2f, 5.5f));
    return view;
}

}  // namespace

// Each builder makes its screen, fills in the view's fields and returns the view, so the screens
// are complete before StartHidden gets them. A new screen needs both a builder call and a place in
// that list, or this function does not hide it.
void BuildCharacterScreens(Object* guiRoot, GuiViews& views) {
    views.CharacterSelect = BuildBoard(guiRoot);
    views.CharacterFree = BuildFree(guiRoot);
    views.CharacterBuy = BuildBuy(guiRoot);
    views.CharacterGet = BuildGet(guiRoot);
    views.CharacterDeal = BuildDeal(guiRoot);
    views.CharacterDealMessage = BuildDealMessage(guiRoot);
    StartHidden({views.CharacterSelect.Get(), views.CharacterFree.Get(), views.CharacterBuy.Get(),
                 views.CharacterGet.Get(), views.CharacterDeal.Get(), views.CharacterDealMessage.Get()});
}

}  // namespace game::screens
