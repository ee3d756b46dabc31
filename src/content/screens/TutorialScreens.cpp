/*
 * Builds the swipe tutorial's view under the GUI root: a caption on a pill, and one hint sprite
 * per swipe direction with a timeline sequence of its own. BuildTutorial assembles these and the
 * intro and outro, then BuildTutorialScreens stores the view in the registry and starts it hidden.
 * The sequences reach their objects by name through relative paths, so an object renamed here must
 * be renamed in the paths as well.
 */
#include "content/screens/TutorialScreens.h"

#include <string>

#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/GuiViews.h"

namespace game {

namespace {

using namespace screens;
using engine::TextAnchor;
using engine::Timeline;

constexpr float CaptionY = 2.9f;
// The hints slide below the middle of the screen, clear of the character the camera follows.
constexpr Vector2 HintCentre{0, -2.3f};
constexpr float SlideLength = 1.4f;
constexpr float HintSeconds = 1.1f;

struct HintKind {
    const char* Name;
    Vector2 Direction;
};

// A fingertip with the trail it leaves and an arrowhead ahead of it, pointing along direction.
std::vector<Shape> HintShapes(Vector2 d) {
    // The direction turned a quarter turn to the left, so one set of along/across numbers serves
    // every hint. For d = (0, 1), side is (-1, 0) and at(0.38, 0.24) gives (-0.24, 0.38).
    const Vector2 side{-d.y, d.x};
    auto at = [&](float along, float across) {
        return Vector2{d.x * along + side.x * across, d.y * along + side.y * across};
    };
    return {Shape::Line({at(-1.0f, 0), at(-0.1f, 0)}, 0.16f, palette::Text.WithAlpha(0.35f)),
            Shape::Polygon({at(0.72f, 0), at(0.38f, 0.24f), at(0.38f, -0.24f)}, palette::TextGold),
            Shape::Circle({0, 0}, 0.24f, palette::Text).WithOutline(palette::PanelEdge, 0.05f)};
}

void AddHint(Object* view, const HintKind& kind) {
    const std::string object = std::string("Hint") + kind.Name;
    // The slide is centred on HintCentre, half its length to each side: SwipeUp runs from y = -3.0
    // to y = -1.6.
    const Vector2 from{HintCentre.x - kind.Direction.x * SlideLength / 2,
                       HintCentre.y - kind.Direction.y * SlideLength / 2};
    const Vector2 to{HintCentre.x + kind.Direction.x * SlideLength / 2,
                     HintCentre.y + kind.Direction.y * SlideLength / 2};
    engine::SpriteRenderer* sprite = Sprite(view, object, from, HintShapes(kind.Direction));
    // Invisible at rest: a stopped hint goes back to this.
    sprite->SetColor(Color::White().WithAlpha(0));

    const std::string path = "../" + object;
    Timeline::Builder b(*AddSequence(view, kind.Name, HintSeconds));
    // The fade out starts at 0.8, just before the slide ends at 0.85, and both end alphas are 0,
    // so a repeat would not show a jump.
    b.Float(path, "color.a", {{0, 0}, {0.12f, 1}, {0.8f, 1}, {HintSeconds, 0}});
    // Only the axis of the swipe gets a track; on the other one the sprite already stands at
    // HintCentre.
    if (kind.Direction.x != 0) MoveX(b, path, EaseOut(0.1f, from.x, 0.85f, to.x));
    if (kind.Direction.y != 0) MoveY(b, path, EaseOut(0.1f, from.y, 0.85f, to.y));
}

GuiView* BuildTutorial(Object* root) {
    auto* view = AddScreen<GuiView>(root, "TutorialView", depth::Hud);
    Object* o = &view->Owner();

    Object* caption = Make("Caption", o, {0, CaptionY});
    Sprite(caption, "Back", {}, {Shape::RoundedRect({0, 0}, {4.2f, 0.7f}, 0.35f, HudPill)});
    Label(caption, "Text", {}, {4.2f, palette::Text, true, TextAnchor::MiddleCenter, {3.9f, 0.6f}},
          "TutorialSwipe");

    for (const HintKind& kind : {HintKind{"SwipeUp", {0, 1}}, HintKind{"SwipeDown", {0, -1}},
                                 HintKind{"SwipeRight", {1, 0}}, HintKind{"SwipeLeft", {-1, 0}}})
        AddHint(o, kind);

    // Cutting the intro short leaves the caption where it ends up anyway.
    auto [intro, outro] = AddIntroOutro(o, 0.3f, 0.25f);
    MoveY(intro, "../Caption", EaseOut(0, CaptionY + 0.8f, 0.3f, CaptionY));
    for (const char* part : {"../Caption/Back", "../Caption/Text"})
        intro.Float(part, "color.a", {{0, 0}, {0.2f, 1}});
    // Mirrors the intro: starts from the resting height the intro ends on and leaves upwards.
    MoveY(outro, "../Caption", EaseIn(0, CaptionY, 0.25f, CaptionY + 0.8f));
    for (const char* part : {"../Caption/Back", "../Caption/Text"})
        outro.Float(part, "color.a", {{0, 1}, {0.25f, 0}});
    return view;
}

}  // namespace

void BuildTutorialScreens(Object* guiRoot, GuiViews& views) {
    views.TutorialView = BuildTutorial(guiRoot);
    StartHidden(&views.TutorialView->Owner());
}

}  // namespace game
