/*
 * Builds GUI objects in layers: Make creates a bare object, Sprite, Label, Caption and Value put
 * one drawing or text on it, and the Dress and Add functions combine those into buttons, shades
 * and dialogs. Motion goes through AddSequence, which hangs a timeline on a child of its own, so
 * the track paths built here start with "../" to reach a sibling by name. Those names tie the
 * parts together: renaming "Face", "Shade" or a panel means changing its path too. Nothing is kept
 * between calls; the object tree holds the result.
 */
#include "content/screens/ScreenKit.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/DontLocalize.h"
#include "ui/Localize.h"

namespace game::screens {

namespace {

// How deep a pressed button sinks and how much darker its face gets.
constexpr float PressedScale = 0.95f;
// The "Down" timeline runs the face from white to this, so a darker tint here darkens every button
// of the kit.
constexpr Color PressedTint{0.8f, 0.8f, 0.8f, 1};
constexpr float PressSeconds = 0.06f;
// The lip under a button's face.
constexpr float LipDrop = 0.07f;
// The focus ring: its gap from the face, its line and the darker edge outside it.
constexpr float RingGap = 0.08f;
// The dark edge is placed from both widths, so changing either one moves it along and the two
// lines still meet.
constexpr float RingWidth = 0.06f;
constexpr float EdgeWidth = 0.03f;

// Applies a TextStyle to any text component, so Label, Caption and Value all size and align alike.
void StyleText(engine::TextRenderer& text, const TextStyle& style) {
    text.SetFontSize(style.Size);
    text.SetColor(style.Colour);
    text.SetBold(style.Bold);
    text.SetAnchor(style.Anchor);
    // Relies on the anchors being numbered in rows of left, centre, right: the remainder by 3 is
    // then the column, 0 for left and 2 for right. Reordering that enum would misalign every text.
    const int column = static_cast<int>(style.Anchor) % 3;
    text.SetAlignment(column == 0   ? engine::TextAlignment::Left
                      : column == 2 ? engine::TextAlignment::Right
                                    : engine::TextAlignment::Center);
    text.SetWordWrap(style.Wrap);
    // One positive side is enough to turn fitting on; with both at zero the text keeps its exact
    // size.
    if (style.Box.x > 0 || style.Box.y > 0) {
        text.SetBoxSize(style.Box);
        // Long translations shrink rather than spill out of their place.
        text.SetAutoSize(true);
        text.SetFontSizeMax(style.Size);
        // Shrinking stops at half the asked size, so a text of size 6 goes no lower than 3 and may
        // still overflow its box.
        text.SetFontSizeMin(style.Size * 0.5f);
    }
}

// Gives the button its press scale and a "Down" timeline. The timeline sits on a child of the
// button, so facePath is relative to that child.
void AddPressLook(GuiButton& button, const std::string& facePath) {
    button.PressedScale = PressedScale;
    engine::Timeline* down = AddSequence(&button.Owner(), "Down", PressSeconds);
    engine::Timeline::Builder(*down).Colour(facePath, {{0, Color::White()}, {PressSeconds, PressedTint}});
}

}  // namespace

Color Shade(const Color& c, float factor) {
    auto channel = [factor](float v) { return std::clamp(v * factor, 0.0f, 1.0f); };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

Color FaceColour(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Primary:
            return palette::Button;
        case ButtonStyle::Secondary:
            return palette::ButtonAlt;
        case ButtonStyle::Danger:
            return palette::ButtonWarn;
        case ButtonStyle::Quiet:
            return palette::PanelEdge;
    }
    // Reached just when style holds a value outside the enumerators.
    return palette::Button;
}

int GuiLayer() {
    return engine::Layers::NameToLayer("Gui");
}

Object* Make(const std::string& name, Object* parent, Vector2 at, float z) {
    Object* o = Object::Create(name, parent);
    o->SetLayer(GuiLayer());
    o->SetLocalPosition({at.x, at.y, z});
    return o;
}

// The frame's size is carried by the local scale, 5.4 by 9.6, so anything parented to "Bounds"
// would be stretched with it.
void AddBounds(Object* view, HorizontalAlignment horizontal, VerticalAlignment vertical) {
    Object* frame = Make("Bounds", view);
    frame->SetLocalScale({FrameWidth, FrameHeight, 1});
    auto* box = frame->AddComponent<BoundingBox>();
    box->Alignment = horizontal;
    box->VerticalAlignment = vertical;
}

engine::SpriteRenderer* Sprite(Object* parent, const std::string& name, Vector2 at,
                               std::vector<Shape> shapes) {
    Object* o = Make(name, parent, at);
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    sprite->SetShapes(std::move(shapes));
    return sprite;
}

// Ten corners, 36 degrees apart from straight up, alternate between the full radius and 0.45 of
// it: a radius of 0.3 puts the inner corners at 0.135.
Shape Star(Vector2 centre, float radius, const Color& colour) {
    constexpr float Pi = 3.14159265f;
    std::vector<Vector2> points;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? radius : radius * 0.45f;
        const float a = Pi / 2 + static_cast<float>(i) * Pi / 5;
        points.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return Shape::Polygon(points, colour);
}

engine::SpriteRenderer* Panel(Object* parent, const std::string& name, Vector2 at, Vector2 size,
                              const Color& fill, float radius) {
    return Sprite(parent, name, at,
                  {Shape::RoundedRect({0, 0}, size, radius, fill).WithOutline(palette::PanelEdge, 0.035f)});
}

LocalizedText* Label(Object* parent, const std::string& name, Vector2 at, const TextStyle& style,
                     const std::string& term) {
    Object* o = Make(name, parent, at);
    auto* text = o->AddComponent<LocalizedText>();
    StyleText(*text, style);
    o->AddComponent<Localize>()->SetTerm(term);
    return text;
}

engine::TextRenderer* Caption(Object* parent, const std::string& name, Vector2 at, const TextStyle& style,
                              const std::string& text) {
    Object* o = Make(name, parent, at);
    auto* caption = o->AddComponent<engine::TextRenderer>();
    StyleText(*caption, style);
    caption->SetText(text);
    o->AddComponent<DontLocalize>();
    return caption;
}

LocalizedText* Value(Object* parent, const std::string& name, Vector2 at, const TextStyle& style,
                     const std::string& text) {
    Object* o = Make(name, parent, at);
    auto* value = o->AddComponent<LocalizedText>();
    StyleText(*value, style);
    // The qualified call runs the base class's SetText directly, passing by whatever LocalizedText
    // does in its own.
    value->engine::TextRenderer::SetText(text);
    o->AddComponent<DontLocalize>();
    return value;
}

// The box goes on o itself, so o has to be the object whose component is to receive the touches.
void AddTouchArea(Object* o, Vector2 size) {
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->Size = size;
}

// Strokes the outline twice, the dark edge grown by (0.06 + 0.03) / 2 = 0.045. With strokes
// centred on their path, gold covers 0.03 to either side and the edge runs from 0.03 to 0.06, so
// they touch without a gap.
void AddFocusRing(GuiButton& button, const Shape& outline) {
    // Opaque lines only: translucent strokes show their seams where the corners overlap.
    auto line = [&outline](float grow, float width, const Color& colour) {
        Shape s = outline;
        s.Unfilled().WithOutline(colour, width);
        s.Radius += grow;
        // A circle is grown by its radius alone; other shapes need the extra on both sides of
        // their size as well, or the corners would round without the ring moving out.
        if (s.Kind != engine::ShapeKind::Circle) s.Size += Vector2(2 * grow, 2 * grow);
        return s;
    };
    engine::SpriteRenderer* look = Sprite(&button.Owner(), "FocusRing", {},
                                          {line((RingWidth + EdgeWidth) / 2, EdgeWidth, palette::CoinDark),
                                           line(0, RingWidth, palette::TextGold)});
    // Starts off; the button finds the ring through FocusLook and turns it on with the focus.
    look->Owner().SetActive(false);
    button.FocusLook = &look->Owner();
}

// Draws the lip first and the face over it in one sprite. The corner radius follows the shorter
// side, so a 3.0 by 1.0 button gets 0.3.
void DressFace(GuiButton& button, Vector2 size, ButtonStyle style) {
    Object* o = &button.Owner();
    const Color face = FaceColour(style);
    const float radius = std::min(size.x, size.y) * 0.3f;
    Sprite(o, "Face", {},
           {Shape::RoundedRect({0, -LipDrop}, size, radius, Shade(face, 0.62f)),
            Shape::RoundedRect({0, 0}, size, radius, face)});
    AddTouchArea(o, {size.x, size.y + LipDrop});
    AddPressLook(button, "../Face");
    // The ring encloses face and lip together, hence the centre half a lip lower. For a 3.0 by 1.0
    // button it is 3.16 by 1.23, from 0.58 down to -0.65, which is 0.08 clear of the face's top
    // and of the lip's bottom.
    AddFocusRing(button,
                 Shape::RoundedRect({0, -LipDrop / 2}, size + Vector2(2 * RingGap, LipDrop + 2 * RingGap),
                                    radius + RingGap, palette::TextGold));
}

void DressButton(GuiButton& button, Vector2 size, ButtonStyle style, const std::string& term,
                 float textSize) {
    DressFace(button, size, style);
    TextStyle labelStyle;
    labelStyle.Size = textSize;
    labelStyle.Bold = true;
    // Leaves 0.12 free at the left and right of the label and 0.05 above and below.
    labelStyle.Box = {size.x - 0.24f, size.y - 0.1f};
    Label(&button.Owner(), "Label", {0, 0.01f}, labelStyle, term);
}

// The shapes go into one sprite in the order lip, face, icon, so the icon lies on the face and the
// "Down" tint covers all three.
void DressIconButton(GuiButton& button, float diameter, const Color& fill, std::vector<Shape> icon) {
    Object* o = &button.Owner();
    std::vector<Shape> shapes{Shape::Circle({0, -LipDrop * 0.8f}, diameter / 2, Shade(fill, 0.62f)),
                              Shape::Circle({0, 0}, diameter / 2, fill)};
    for (Shape& s : icon)
        shapes.push_back(std::move(s));
    Sprite(o, "Face", {}, std::move(shapes));
    AddTouchArea(o, {diameter, diameter});
    AddPressLook(button, "../Face");
    // Shifted down by half the 0.056 lip and widened by the same 0.028, which keeps the gap at
    // 0.08 both above the face and below the lip.
    AddFocusRing(button, Shape::Circle({0, -LipDrop * 0.4f}, diameter / 2 + LipDrop * 0.4f + RingGap,
                                       palette::TextGold));
}

// The name "Shade" is what AddShadeMotion fades, so a view using that motion needs this child.
engine::SpriteRenderer* AddBlocker(Object* view, const Color& colour) {
    Object* o = Make("Shade", view);
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    sprite->AddShape(Shape::Rect({0, 0}, {CoverSize, CoverSize}, colour));
    AddTouchArea(o, {CoverSize, CoverSize});
    o->AddComponent<GuiView>();
    return sprite;
}

// The child is named with "Sequence" appended, so the "Down" look lives on "DownSequence". Having
// the timeline on a separate child also lets StartHidden switch off the drawn parts and leave it
// on.
engine::Timeline* AddSequence(Object* view, const std::string& name, float seconds) {
    Object* o = Make(name + "Sequence", view);
    auto* timeline = o->AddComponent<engine::Timeline>();
    engine::Timeline::Builder(*timeline).Duration(seconds);
    return timeline;
}

engine::Timeline* AddIntro(Object* view, float seconds) {
    return AddSequence(view, std::string(GuiView::IntroSequence), seconds);
}

engine::Timeline* AddOutro(Object* view, float seconds) {
    return AddSequence(view, std::string(GuiView::OutroSequence), seconds);
}

IntroOutro AddIntroOutro(Object* view, float introSeconds, float outroSeconds) {
    return {engine::Timeline::Builder(*AddIntro(view, introSeconds)),
            engine::Timeline::Builder(*AddOutro(view, outroSeconds))};
}

// By default the shade is fully in at 0.16 s of the 0.22 s intro. ShadeOutDelay has to stay below
// OutroSeconds, or the fade out has no time to run in.
IntroOutro AddShadeMotion(Object* view, const DialogMotion& motion) {
    IntroOutro t = AddIntroOutro(view, motion.IntroSeconds, motion.OutroSeconds);
    Fade(t.Intro, "../Shade", engine::AnimationCurve::Linear(0, 0, motion.ShadeInSeconds, 1));
    Fade(t.Outro, "../Shade",
         engine::AnimationCurve::Linear(motion.ShadeOutDelay, 1, motion.OutroSeconds, 0));
    return t;
}

// The path comes from the panel's name, so the name must be set before this call and be unique
// among the view's children. By default the panel grows from 0.7 to 1.024 at 0.143 s and settles
// at 1.
IntroOutro AddDialogMotion(Object* view, const Object& panel, const DialogMotion& motion) {
    IntroOutro t = AddShadeMotion(view, motion);
    const std::string path = "../" + panel.Name();
    ScaleXY(t.Intro, path, Pop(0, motion.PopFrom, motion.IntroSeconds, 1, motion.PopOvershoot));
    ScaleXY(t.Outro, path, EaseIn(0, 1, motion.OutroSeconds, motion.ShrinkTo));
    return t;
}

// The shade is built before the panel so that it lies under it. The panel object itself draws
// nothing; its "Back" child does, so scaling the panel scales the back and all the contents as
// one.
Dialog AddDialog(Object* view, Vector2 size, float y, const DialogMotion& motion) {
    AddBlocker(view);
    Object* panel = Make("Panel", view, {0, y});
    Panel(panel, "Back", {}, size, SolidPanel, 0.3f);
    IntroOutro t = AddDialogMotion(view, *panel, motion);
    return {panel, t.Intro, t.Outro};
}

// Drops the builders AddDialog returns, as the timelines already live on the view's children; a
// caller wanting extra tracks uses AddDialog instead.
Object* AddMessageDialog(Object* view, const std::string& title, const std::string& text,
                         const MessageLayout& layout) {
    Object* panel = AddDialog(view, layout.Size, layout.Y).Panel;
    Label(panel, "Title", {0, layout.TitleY},
          {5, palette::Text, true, engine::TextAnchor::MiddleCenter, {4.1f, 0.7f}}, title);
    Label(panel, "Text", {0, layout.TextY},
          {3, palette::TextDim, false, engine::TextAnchor::MiddleCenter, layout.TextBox, true}, text);
    return panel;
}

// A start slope of twice the average with a flat end makes the curve a parabola on a cubic Hermite
// segment: halfway through, three quarters of the change is done. An empty time span gets slope 0
// rather than a division by zero.
engine::AnimationCurve EaseOut(float t0, float v0, float t1, float v1) {
    const float slope = t1 > t0 ? 2 * (v1 - v0) / (t1 - t0) : 0;
    return engine::AnimationCurve{{t0, v0, slope, slope}, {t1, v1, 0, 0}};
}

// The mirror of EaseOut: flat at the start and twice the average slope at the end, so a quarter of
// the change is done at half time.
engine::AnimationCurve EaseIn(float t0, float v0, float t1, float v1) {
    const float slope = t1 > t0 ? 2 * (v1 - v0) / (t1 - t0) : 0;
    return engine::AnimationCurve{{t0, v0, 0, 0}, {t1, v1, slope, slope}};
}

// Reaches the peak at 65 percent of the time, then eases back to v1. From 0.6 to 1 over 0.4 s with
// 0.12, the peak is 1.048 at 0.26 s. A falling change works too and dips below v1 first.
engine::AnimationCurve Pop(float t0, float v0, float t1, float v1, float overshoot) {
    const float peakTime = t0 + (t1 - t0) * 0.65f;
    const float peak = v1 + (v1 - v0) * overshoot;
    const float slope = peakTime > t0 ? 2 * (peak - v0) / (peakTime - t0) : 0;
    return engine::AnimationCurve{{t0, v0, slope, slope}, {peakTime, peak, 0, 0}, {t1, v1, 0, 0}};
}

void MoveY(engine::Timeline::Builder& b, const std::string& path, engine::AnimationCurve curve) {
    b.Curve(path, "position.y", std::move(curve));
}

void MoveX(engine::Timeline::Builder& b, const std::string& path, engine::AnimationCurve curve) {
    b.Curve(path, "position.x", std::move(curve));
}

// Both axes get the same curve, which keeps the proportions; the z scale is left alone.
void ScaleXY(engine::Timeline::Builder& b, const std::string& path, const engine::AnimationCurve& curve) {
    b.Curve(path, "scale.x", curve);
    b.Curve(path, "scale.y", curve);
}

void Fade(engine::Timeline::Builder& b, const std::string& path, engine::AnimationCurve curve) {
    b.Alpha(path, std::move(curve));
}

}  // namespace game::screens
