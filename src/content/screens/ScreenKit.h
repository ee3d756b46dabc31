#pragma once
// The pieces every screen is built from, so that all of them share one look: the design frame that
// screen fitting keeps visible, panels, texts, buttons with their pressed look, the full-screen shade
// that keeps touches from the game, and short eased timelines. Everything is drawn from the
// palette's screen colours with rounded rectangles and text, on the GUI layer.
//
// Units: the design frame is a portrait 5.4 x 9.6 (540 x 960 pixels at 100 to the unit), centred on
// each screen's origin; x runs from -2.7 to 2.7 and y from -4.8 (bottom) to 4.8 (top).

#include <string>
#include <vector>

#include "content/Palette.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Timeline.h"
#include "engine/core/Math.h"
#include "engine/render/Shape.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Object.h"
#include "ui/BoundingBox.h"
#include "ui/GuiButton.h"
#include "ui/GuiView.h"
#include "ui/LocalizedText.h"

namespace engine {
class SpriteRenderer;
}

namespace game::screens {

namespace palette = content::palette;
using engine::Color;
using engine::Object;
using engine::Shape;
using engine::Vector2;

inline constexpr float FrameWidth = 5.4f;
inline constexpr float FrameHeight = 9.6f;
inline constexpr float FrameTop = FrameHeight / 2;
inline constexpr float FrameRight = FrameWidth / 2;
// Dialogs and cards hide what is under them; the head-up display lets the game show through.
inline constexpr Color SolidPanel = palette::Panel.WithAlpha(1);
inline constexpr Color HudPill = palette::Panel.WithAlpha(0.78f);
// Larger than any screen shape a fitted frame can leave uncovered.
inline constexpr float CoverSize = 60;

// Depth order of the screens (their ZIndex); the GUI camera sits 15 units in front of depth 0.
namespace depth {
inline constexpr int Hud = 1;
inline constexpr int Popup = 2;
inline constexpr int Menu = 3;
inline constexpr int Pause = 4;
inline constexpr int Settings = 6;
inline constexpr int Dialog = 8;
inline constexpr int Loading = 9;
inline constexpr int Cover = 10;
// Over everything, the cover included: a notice the player must see whatever is up.
inline constexpr int Notice = 11;
}  // namespace depth

// Darker (factor below 1) or lighter shade of a colour, alpha kept.
Color Shade(const Color& c, float factor);

enum class ButtonStyle { Primary, Secondary, Danger, Quiet };
Color FaceColour(ButtonStyle style);

// The GUI layer every screen object is on.
int GuiLayer();

// A new object on the GUI layer under parent at a local position.
Object* Make(const std::string& name, Object* parent, Vector2 at = {}, float z = 0);

// A screen: a view of type V on a new object under the GUI root, fitted by a "Bounds" child that
// holds the design frame, placed as aligned when the screen has room to spare.
void AddBounds(Object* view, HorizontalAlignment horizontal, VerticalAlignment vertical);
template <typename V>
V* AddScreen(Object* guiRoot, const std::string& name, int zIndex,
             HorizontalAlignment horizontal = HorizontalAlignment::Center,
             VerticalAlignment vertical = VerticalAlignment::Center) {
    Object* o = Make(name, guiRoot);
    auto* view = o->AddComponent<V>();
    view->ZIndex = zIndex;
    AddBounds(o, horizontal, vertical);
    return view;
}

// A sprite of shapes on a new object.
engine::SpriteRenderer* Sprite(Object* parent, const std::string& name, Vector2 at,
                               std::vector<Shape> shapes);
// A five-pointed star about centre, a point up.
Shape Star(Vector2 centre, float radius, const Color& colour);
// A panel: a rounded rectangle with the panel edge.
engine::SpriteRenderer* Panel(Object* parent, const std::string& name, Vector2 at, Vector2 size,
                              const Color& fill = palette::Panel, float radius = 0.22f);

struct TextStyle {
    TextStyle(float size = 4, const Color& colour = palette::Text, bool bold = false,
              engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter, Vector2 box = {},
              bool wrap = false)
        : Size(size), Colour(colour), Bold(bold), Anchor(anchor), Box(box), Wrap(wrap) {}

    float Size;  // points, ten to a unit
    Color Colour;
    bool Bold;
    engine::TextAnchor Anchor;
    // Width and height the text shrinks to fit (0: no limit that way).
    Vector2 Box;
    bool Wrap;
};
// A translated text: the term's translation in the current language.
LocalizedText* Label(Object* parent, const std::string& name, Vector2 at, const TextStyle& style,
                     const std::string& term);
// The game's name and other text that is never translated: it keeps its font in every language.
engine::TextRenderer* Caption(Object* parent, const std::string& name, Vector2 at, const TextStyle& style,
                              const std::string& text);
// A text that code writes (numbers and the like), starting as text.
LocalizedText* Value(Object* parent, const std::string& name, Vector2 at, const TextStyle& style,
                     const std::string& text);

// The ring that shows the keyboard and controller focus around a button, drawn along the outline of
// that shape (its fill is not drawn); the button switches it.
void AddFocusRing(GuiButton& button, const Shape& outline);
// A button's face with a darker lip under it, a touch area over the face, the "Down" look (a darker
// face) and a small press-in; what the face shows is the caller's.
void DressFace(GuiButton& button, Vector2 size, ButtonStyle style);
// The same with a translated label on the face.
void DressButton(GuiButton& button, Vector2 size, ButtonStyle style, const std::string& term, float textSize);
template <typename B = GuiButton>
B* AddButton(Object* parent, const std::string& name, Vector2 at, Vector2 size, ButtonStyle style,
             const std::string& term, float textSize = 4) {
    Object* o = Make(name, parent, at);
    auto* button = o->AddComponent<B>();
    DressButton(*button, size, style, term, textSize);
    return button;
}
// A round button with an icon drawn from shapes instead of a label.
void DressIconButton(GuiButton& button, float diameter, const Color& fill, std::vector<Shape> icon);
template <typename B = GuiButton>
B* AddIconButton(Object* parent, const std::string& name, Vector2 at, float diameter, const Color& fill,
                 std::vector<Shape> icon) {
    Object* o = Make(name, parent, at);
    auto* button = o->AddComponent<B>();
    DressIconButton(*button, diameter, fill, std::move(icon));
    return button;
}
// A touch area on a new object (under parent) with a box of that size.
void AddTouchArea(Object* o, Vector2 size);

// The full-screen shade of a modal screen: it darkens the game and takes the touches that would
// otherwise reach it (a view of its own that handles nothing, so they go no further).
engine::SpriteRenderer* AddBlocker(Object* view, const Color& colour = palette::Shade);

// A timeline child "<name>Sequence" of the view, of that length.
engine::Timeline* AddSequence(Object* view, const std::string& name, float seconds);

// The timelines a view plays as it shows animated ("Intro") and as it hides animated ("Outro"),
// built here so that no screen spells their names.
engine::Timeline* AddIntro(Object* view, float seconds);
engine::Timeline* AddOutro(Object* view, float seconds);
struct IntroOutro {
    engine::Timeline::Builder Intro;
    engine::Timeline::Builder Outro;
};
IntroOutro AddIntroOutro(Object* view, float introSeconds, float outroSeconds);

// The dialog kit. A dialog is a modal screen: the shade of AddBlocker over the game, a "Panel" on it
// holding what the dialog says and its buttons, and one motion: over the intro the shade fades in
// while the panel pops up (from PopFrom past full size, settling at it); over the outro the shade
// fades out while the panel shrinks to ShrinkTo. A back request is the dialog's way out: its view
// clicks its No, Cancel or Back button (ClickOnBack, beside GuiButton), so a tap and the back key
// close it the same way. The defaults are the motion of the small dialogs.
struct DialogMotion {
    float IntroSeconds = 0.22f;
    float OutroSeconds = 0.18f;
    float ShadeInSeconds = 0.16f;  // from the intro's start
    float ShadeOutDelay = 0;       // the shade fades from this moment of the outro to its end
    float PopFrom = 0.7f;
    float PopOvershoot = 0.08f;
    float ShrinkTo = 0.75f;
};
// The shade's part alone, for a modal screen whose panels move in their own way; the view's
// tracks go after it.
IntroOutro AddShadeMotion(Object* view, const DialogMotion& motion);
// The whole motion, with the panel (a direct child of the view) popping and shrinking.
IntroOutro AddDialogMotion(Object* view, const Object& panel, const DialogMotion& motion = {});

struct Dialog {
    Object* Panel;
    engine::Timeline::Builder Intro;
    engine::Timeline::Builder Outro;
};
// A dialog's shade, its panel at height y with a solid back of that size, and their motion. The
// caller fills the panel and may add tracks of its own to the timelines.
Dialog AddDialog(Object* view, Vector2 size, float y, const DialogMotion& motion = {});

// Where a message dialog puts its title and text; the defaults are those of the confirmations.
struct MessageLayout {
    Vector2 Size{4.5f, 3.2f};
    float Y = 0.2f;
    float TitleY = 0.92f;
    float TextY = 0.18f;
    Vector2 TextBox{4.0f, 0.9f};
};
// A dialog with a translated title and line of text ("Title" and "Text" in the panel); the caller
// adds the buttons to the returned panel.
Object* AddMessageDialog(Object* view, const std::string& title, const std::string& text,
                         const MessageLayout& layout = {});

// Curves.
engine::AnimationCurve EaseOut(float t0, float v0, float t1, float v1);
engine::AnimationCurve EaseIn(float t0, float v0, float t1, float v1);
// Overshoots the end value by a share of the change, then settles.
engine::AnimationCurve Pop(float t0, float v0, float t1, float v1, float overshoot = 0.12f);

// Tracks on a path relative to the timeline's object ("../Panel").
void MoveY(engine::Timeline::Builder& b, const std::string& path, engine::AnimationCurve curve);
void MoveX(engine::Timeline::Builder& b, const std::string& path, engine::AnimationCurve curve);
void ScaleXY(engine::Timeline::Builder& b, const std::string& path, const engine::AnimationCurve& curve);
void Fade(engine::Timeline::Builder& b, const std::string& path, engine::AnimationCurve curve);

}  // namespace game::screens
