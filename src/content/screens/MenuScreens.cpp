// The title screen and the settings.

#include <string>

#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/GuiToggle.h"
#include "ui/GuiViews.h"
#include "ui/SettingsView.h"
#include "ui/StartView.h"

namespace game::screens {

namespace {

using engine::TextAnchor;
using engine::Timeline;

// A cog: a disc with six teeth and a hole.
std::vector<Shape> Cog(const Color& colour, const Color& hole) {
    // Three bars through the centre make six teeth, since each one sticks out on both sides: half
    // of 0.44 is 0.22, which is 0.06 beyond the disc. Turns of 0, 60 and 120 degrees space them
    // evenly.
    std::vector<Shape> shapes;
    for (int i = 0; i < 3; ++i)
        shapes.push_back(
            Shape::Rect({0, 0}, {0.44f, 0.11f}, colour).WithRotation(60.0f * static_cast<float>(i)));
    shapes.push_back(Shape::Circle({0, 0}, 0.16f, colour));
    // The hole is a painted disc, not a gap, so it must come last and needs a colour that suits
    // the background.
    shapes.push_back(Shape::Circle({0, 0}, 0.065f, hole));
    return shapes;
}

// A small fortune wheel: a gold rim, four spokes and a hub.
std::vector<Shape> WheelIcon(const Color& rim, const Color& face) {
    // The face covers the middle of the larger disc, and the 0.05 left showing is the rim.
    std::vector<Shape> shapes{Shape::Circle({0, 0}, 0.22f, rim), Shape::Circle({0, 0}, 0.17f, face)};
    // A bar is 0.34 long, the full width of the face, so the four bars at 0, 45, 90 and 135
    // degrees appear as eight arms.
    for (int i = 0; i < 4; ++i)
        shapes.push_back(
            Shape::Rect({0, 0}, {0.34f, 0.035f}, rim).WithRotation(45.0f * static_cast<float>(i)));
    shapes.push_back(Shape::Circle({0, 0}, 0.05f, rim));
    return shapes;
}

// Two equal bars, turned 45 degrees either way, cross at the centre.
std::vector<Shape> Cross(const Color& colour) {
    return {Shape::RoundedRect({0, 0}, {0.3f, 0.07f}, 0.03f, colour).WithRotation(45),
            Shape::RoundedRect({0, 0}, {0.3f, 0.07f}, 0.03f, colour).WithRotation(-45)};
}

// The game's name, with a shadow so it reads over any background.
void AddLogo(Object* parent, float size) {
    TextStyle style{size, palette::TextGold, true, TextAnchor::MiddleCenter, {5.0f, 1.2f}};
    // The shadow copies the finished style and changes just the colour, so both texts keep the
    // same size and box. It is added first, to lie behind the name, and is shifted slightly right
    // and down.
    TextStyle shadow = style;
    shadow.Colour = palette::Eye.WithAlpha(0.55f);
    Caption(parent, "Shadow", {0.05f, -0.08f}, shadow, "QUENLOW");
    Caption(parent, "Name", {}, style, "QUENLOW");
}

// The screen is split into groups (logo, play button, choices, row and two corners) so that the
// timelines can move or scale a whole group through one path. Renaming a group means changing the
// paths below as well.
StartView* BuildStart(Object* root) {
    auto* view = AddScreen<StartView>(root, "StartView", depth::Menu);
    Object* o = &view->Owner();

    // These heights serve both as the groups' places and as the resting ends of their slides, so
    // the layout and the motion can't drift apart.
    constexpr float LogoY = 3.05f, PlayY = -1.9f, RowY = -4.1f;
    Object* logo = Make("Logo", o, {0, LogoY});
    AddLogo(logo, 8.5f);
    // The tagline is small: a band behind it keeps it readable over the shaft and the dragon.
    Sprite(logo, "TaglineBack", {0, -0.78f}, {Shape::RoundedRect({0, 0}, {5.0f, 0.5f}, 0.25f, HudPill)});
    Label(logo, "Tagline", {0, -0.78f},
          {3.2f, palette::TextDim, false, TextAnchor::MiddleCenter, {4.8f, 0.5f}}, "Tagline");

    // The timelines animate this container, not the button, which keeps its own scale for the
    // press effect.
    Object* play = Make("PlayButtonContainer", o, {0, PlayY});
    view->PlayButtonContainer = play;
    view->PlayButton = AddButton(play, "PlayButton", {}, {3.0f, 1.05f}, ButtonStyle::Primary, "Play", 6.4f);

    // The choices share the play button's place and start inactive; the show and hide sequences
    // below swap the two groups.
    Object* choices = Make("Choices", o, {0, PlayY});
    choices->SetActive(false);
    const Vector2 choice{3.0f, 0.86f};
    view->DefaultPlayButton =
        AddButton(choices, "DefaultPlayButton", {0, 0.5f}, choice, ButtonStyle::Primary, "PlayDefault", 4.8f);
    view->SeasonPlayButton = AddButton(choices, "SeasonPlayButton", {0, -0.52f}, choice,
                                       ButtonStyle::Secondary, "PlaySeason", 4.8f);
    // Sits above and to the right of the two choices: its centre at 1.78 is past their right edge
    // at 1.5.
    view->HideButton =
        AddIconButton(choices, "HideButton", {1.78f, 1.2f}, 0.5f, palette::PanelEdge, Cross(palette::Text));

    // Two buttons 2.3 wide at 1.3 either side of the centre leave 0.3 between them.
    Object* row = Make("Row", o, {0, RowY});
    const Vector2 small{2.3f, 0.74f};
    view->CharactersButton =
        AddButton(row, "CharactersButton", {-1.3f, 0}, small, ButtonStyle::Secondary, "Characters", 3.6f);
    view->DailyTasksButton =
        AddButton(row, "DailyTasksButton", {1.3f, 0}, small, ButtonStyle::Secondary, "DailyTasks", 3.6f);

    Object* corner = Make("Corner", o, {2.3f, 4.24f});
    view->OptionsButton =
        AddIconButton(corner, "OptionsButton", {}, 0.64f, HudPill, Cog(palette::Text, SolidPanel));

    // Mirrors the options corner at the same height. It is a group of its own so that it grows
    // around its own centre rather than the middle of the screen.
    Object* wheelCorner = Make("WheelCorner", o, {-2.3f, 4.24f});
    view->WheelButton = AddIconButton(wheelCorner, "WheelButton", {}, 0.64f, HudPill,
                                      WheelIcon(palette::TextGold, palette::ButtonAlt));

    auto [intro, outro] = AddIntroOutro(o, 0.3f, 0.2f);
    MoveY(intro, "../Logo", EaseOut(0, LogoY + 2.0f, 0.3f, LogoY));
    ScaleXY(intro, "../Logo", Pop(0, 0.8f, 0.3f, 1, 0.06f));
    MoveY(intro, "../PlayButtonContainer", EaseOut(0, PlayY - 3.5f, 0.3f, PlayY));
    // Every showing starts from the play button, whatever the last one left.
    ScaleXY(intro, "../PlayButtonContainer", engine::AnimationCurve::Constant(0, 0.3f, 1));
    // One key at time 0 is enough: the choices go off as soon as the intro starts.
    intro.Active("../Choices", {{0, false}});
    MoveY(intro, "../Row", EaseOut(0, RowY - 1.6f, 0.3f, RowY));
    // The corners start 0.05 s after the rest, yet still finish with the intro at 0.3 s.
    ScaleXY(intro, "../Corner", Pop(0.05f, 0, 0.3f, 1, 0.15f));
    ScaleXY(intro, "../WheelCorner", Pop(0.05f, 0, 0.3f, 1, 0.15f));

    MoveY(outro, "../Logo", EaseIn(0, LogoY, 0.2f, LogoY + 2.0f));
    MoveY(outro, "../PlayButtonContainer", EaseIn(0, PlayY, 0.2f, PlayY - 3.5f));
    MoveY(outro, "../Choices", EaseIn(0, PlayY, 0.2f, PlayY - 3.5f));
    MoveY(outro, "../Row", EaseIn(0, RowY, 0.2f, RowY - 1.6f));
    ScaleXY(outro, "../Corner", EaseIn(0, 1, 0.2f, 0));
    ScaleXY(outro, "../WheelCorner", EaseIn(0, 1, 0.2f, 0));

    // The swap happens at 0.1 s: the play button shrinks to 0.2, then goes inactive at the same
    // moment as the choices become active. They then pop from 0.5 to full size by 0.26 s, so the
    // two groups don't overlap.
    Timeline::Builder show(*AddSequence(o, StartView::ShowPlayButtonsSequence, 0.26f));
    ScaleXY(show, "../PlayButtonContainer", EaseIn(0, 1, 0.1f, 0.2f));
    show.Active("../PlayButtonContainer", {{0, true}, {0.1f, false}});
    show.Active("../Choices", {{0, false}, {0.1f, true}});
    ScaleXY(show, "../Choices", Pop(0.1f, 0.5f, 0.26f, 1, 0.08f));

    // The same swap in reverse, with the same times. Both groups get a key at time 0, so the
    // sequence sets its own starting state and doesn't rely on the one before it.
    Timeline::Builder hide(*AddSequence(o, StartView::HidePlayButtonsSequence, 0.26f));
    ScaleXY(hide, "../Choices", EaseIn(0, 1, 0.1f, 0.2f));
    hide.Active("../Choices", {{0, true}, {0.1f, false}});
    hide.Active("../PlayButtonContainer", {{0, false}, {0.1f, true}});
    ScaleXY(hide, "../PlayButtonContainer", Pop(0.1f, 0.5f, 0.26f, 1, 0.08f));
    return view;
}

// A switch: green with the knob right when on, grey with the knob left when off.
GuiToggle* AddSwitch(Object* parent, const std::string& name, Vector2 at) {
    // The switch is two complete pictures in the same place, one for each state, and the toggle is
    // told which belongs to which. No knob slides; the change is a swap.
    Object* o = Make(name, parent, at);
    auto* toggle = o->AddComponent<GuiToggle>();
    const Vector2 track{1.1f, 0.56f};
    // The knob's edge reaches 0.27 + 0.22 = 0.49 on a track that ends at 0.55. That leaves 0.06,
    // the same margin as above and below it.
    auto* on = Sprite(o, "On", {},
                      {Shape::RoundedRect({0, 0}, track, track.y / 2, palette::Button),
                       Shape::Circle({0.27f, 0}, 0.22f, palette::Text)});
    auto* off = Sprite(o, "Off", {},
                       {Shape::RoundedRect({0, 0}, track, track.y / 2, palette::StoneDark),
                        Shape::Circle({-0.27f, 0}, 0.22f, palette::TextDim)});
    // The lists hold objects, so further parts that belong to one state can be added here.
    toggle->ActiveParts = {&on->Owner()};
    toggle->InactiveParts = {&off->Owner()};
    toggle->PressedScale = 0.95f;
    // The touch area is 0.2 larger than the track in both directions, 1.3 by 0.76, which makes the
    // small switch easier to hit.
    AddTouchArea(o, {track.x + 0.2f, track.y + 0.2f});
    // The ring is 0.16 larger than the track, 0.08 on a side, and its radius grows by the same
    // 0.08 to keep the gap even around the ends.
    AddFocusRing(*toggle, Shape::RoundedRect({0, 0}, track + Vector2(0.16f, 0.16f), track.y / 2 + 0.08f,
                                             palette::TextGold));
    return toggle;
}

SettingsView* BuildSettings(Object* root) {
    auto* view = AddScreen<SettingsView>(root, "SettingsView", depth::Settings);
    Object* o = &view->Owner();
    // A tall dialog: it rises a little as it pops, and sinks as it goes.
    DialogMotion motion;
    // These seconds are repeated as the end times of the two slides added below, so change them
    // together.
    motion.IntroSeconds = 0.25f;
    motion.OutroSeconds = 0.2f;
    motion.ShadeInSeconds = 0.18f;
    motion.PopFrom = 0.85f;
    motion.PopOvershoot = 0.05f;
    motion.ShrinkTo = 0.9f;
    // The 0.1 is the panel's resting height, which the intro's slide ends on and the outro's
    // starts from.
    Dialog dialog = AddDialog(o, {4.7f, 7.7f}, 0.1f, motion);
    // AddDialog has already put the pop and the shade on these timelines; the slide is added to
    // the same ones. The panel rises from -0.5 to 0.1 and later sinks to -0.9.
    MoveY(dialog.Intro, "../Panel", EaseOut(0, -0.5f, 0.25f, 0.1f));
    MoveY(dialog.Outro, "../Panel", EaseIn(0, 0.1f, 0.2f, -0.9f));
    Object* panel = dialog.Panel;
    Label(panel, "Title", {0, 3.2f}, {6, palette::Text, true, TextAnchor::MiddleCenter, {4.2f, 0.8f}},
          "Settings");
    // Tapped often enough, the title reveals the reset.
    auto* hidden = Make("HiddenButton", panel, {0, 3.2f})->AddComponent<GuiButton>();
    // The button has no picture, so it needs a touch area of its own, laid over the title at the
    // same 3.2.
    AddTouchArea(&hidden->Owner(), {2.8f, 0.8f});
    // Not focusable, so moving the focus doesn't stop on a button that can't be seen; a pressed
    // scale of 1 means it shows no reaction to a tap either.
    hidden->Focusable = false;
    hidden->PressedScale = 1;
    view->HiddenButton = hidden;

    // One style for both rows keeps the two labels equal in size, box and alignment.
    const TextStyle row{4.2f, palette::Text, false, TextAnchor::MiddleLeft, {2.6f, 0.6f}};
    Label(panel, "MusicLabel", {-0.85f, 2.3f}, row, "Music");
    view->Music = AddSwitch(panel, "Music", {1.45f, 2.3f});
    Label(panel, "SFXLabel", {-0.85f, 1.55f}, row, "Sound");
    view->SFX = AddSwitch(panel, "SFX", {1.45f, 1.55f});
    Sprite(panel, "Rule", {0, 1.02f}, {Shape::Rect({0, 0}, {3.9f, 0.03f}, palette::PanelEdge)});

    // The buttons below share this size and step down by 0.86, from 0.45 to -2.13, which leaves
    // 0.18 between neighbours.
    const Vector2 wide{3.9f, 0.68f};
    view->Leaderboards =
        AddButton(panel, "Leaderboards", {0, 0.45f}, wide, ButtonStyle::Secondary, "Leaderboards", 4);
    view->Achievements =
        AddButton(panel, "Achievements", {0, -0.41f}, wide, ButtonStyle::Secondary, "Achievements", 4);

    // This container and the one for restoring purchases take the same slot at -1.27. With both
    // active, one button would lie on top of the other.
    Object* services = Make("GooglePlayContainer", panel, {0, -1.27f});
    view->GooglePlayContainer = services;
    view->GooglePlay = AddButton(services, "GooglePlay", {}, wide, ButtonStyle::Quiet, "Login", 4);
    // Keeps the button's text so that it can be changed later. This relies on AddButton naming its
    // caption object "Label" and giving it a LocalizedText.
    view->GooglePlayText = view->GooglePlay->Owner().Find("Label")->GetComponent<LocalizedText>();
    Object* purchases = Make("RestorePurchasesContainer", panel, {0, -1.27f});
    view->RestorePurchasesContainer = purchases;
    view->RestorePurchases =
        AddButton(purchases, "RestorePurchases", {}, wide, ButtonStyle::Quiet, "RestorePurchases", 4);

    Object* reset = Make("ResetContainer", panel, {0, -2.13f});
    view->ResetContainer = reset;
    view->Reset = AddButton(reset, "Reset", {}, wide, ButtonStyle::Danger, "ResetProgress", 4);
    // It is the container that goes inactive, so the button itself stays ready and turning on one
    // object brings it back.
    reset->SetActive(false);

    // Placed as far below the panel's centre as the title is above it, at -3.2 against 3.2.
    view->Back =
        AddButton(panel, "BackButton", {0, -3.2f}, {2.6f, 0.78f}, ButtonStyle::Primary, "Back", 4.6f);
    return view;
}

}  // namespace

// Both screens are stored in views first, because StartHidden takes its list from there.
void BuildMenuScreens(Object* guiRoot, GuiViews& views) {
    views.StartView = BuildStart(guiRoot);
    views.SettingsView = BuildSettings(guiRoot);
    StartHidden({views.StartView.Get(), views.SettingsView.Get()});
}

}  // namespace game::screens
