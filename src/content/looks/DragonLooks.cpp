/*
 * Builds the dragon's picture from flat shapes: an object "Model" under the given root, with three
 * sprite children stacked by sorting order (far wing 0, body 1, near wing 2) and an empty "Mouth"
 * object. Each sprite goes through Part, which also records it in Surfaces. Nothing looks for
 * existing objects, so a second call on the same root adds a second dragon.
 */
#include "content/looks/DragonLooks.h"

#include "content/Palette.h"
#include "content/looks/SortingLayers.h"
#include "engine/render/Shape.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"

namespace game {

namespace {

namespace palette = content::palette;
using engine::Shape;

engine::SpriteRenderer* Part(engine::Object* parent, const char* name, int order, std::vector<Shape> shapes,
                             DragonLook& look) {
    engine::Object* o = engine::Object::Create(name, parent);
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    sprite->SetSortingLayer(sorting::Creatures);
    sprite->SetSortingOrder(order);
    sprite->SetShapes(std::move(shapes));
    look.Surfaces.push_back(sprite);
    return sprite;
}

}  // namespace

DragonLook AddDragonLooks(engine::Object* root) {
    DragonLook look;
    // Without a root nothing is made, and Model, Body and Mouth stay null in the result.
    if (!root) return look;
    look.Model = engine::Object::Create("Model", root);
    // The far wing behind the body, the near wing over it.
    Part(look.Model, "WingBack", 0,
         {Shape::Polygon({{-0.3f, 0.2f}, {-0.9f, 1.0f}, {-0.1f, 0.75f}, {0.2f, 0.25f}}, palette::DragonDark)},
         look);
    // The order of the shapes matters: the white of the eye comes before the pupil, which has to
    // lie on top of it.
    look.Body = Part(
        look.Model, "Body", 1,
        {Shape::Polygon({{-0.55f, -0.1f}, {-1.25f, 0.05f}, {-0.6f, -0.3f}}, palette::Dragon),
         Shape::RoundedRect({-0.1f, -0.1f}, {1.0f, 0.62f}, 0.28f, palette::Dragon),
         Shape::RoundedRect({-0.05f, -0.22f}, {0.7f, 0.3f}, 0.14f, palette::DragonBelly),
         Shape::RoundedRect({-0.35f, -0.45f}, {0.2f, 0.22f}, 0.06f, palette::DragonDark),
         Shape::RoundedRect({0.22f, -0.45f}, {0.2f, 0.22f}, 0.06f, palette::DragonDark),
         Shape::Polygon({{0.25f, 0.05f}, {0.5f, 0.45f}, {0.7f, 0.35f}, {0.45f, -0.05f}}, palette::Dragon),
         Shape::RoundedRect({0.72f, 0.42f}, {0.58f, 0.36f}, 0.14f, palette::Dragon),
         Shape::RoundedRect({0.9f, 0.32f}, {0.36f, 0.16f}, 0.07f, palette::DragonBelly),
         Shape::Polygon({{0.52f, 0.56f}, {0.4f, 0.82f}, {0.64f, 0.6f}}, palette::DragonHorn),
         Shape::Polygon({{0.68f, 0.6f}, {0.66f, 0.86f}, {0.8f, 0.6f}}, palette::DragonHorn),
         Shape::Circle({0.78f, 0.5f}, 0.075f, palette::Text),
         Shape::Circle({0.8f, 0.5f}, 0.04f, palette::Eye),
         Shape::Rect({0.98f, 0.36f}, {0.04f, 0.04f}, palette::DragonDark)},
        look);
    Part(
        look.Model, "Wing", 2,
        {Shape::Polygon({{-0.2f, 0.15f}, {-0.55f, 0.85f}, {0.1f, 0.6f}, {0.25f, 0.15f}}, palette::DragonDark),
         Shape::Line({{-0.2f, 0.15f}, {-0.55f, 0.85f}}, 0.04f, palette::DragonBelly)},
        look);
    // The jaw is centred at (0.9, 0.32) and 0.36 wide, so it ends at x = 1.08; the mouth at 1.05
    // sits just inside its tip.
    look.Mouth = engine::Object::Create("Mouth", look.Model);
    look.Mouth->SetLocalPosition({1.05f, 0.32f, 0});
    return look;
}

}  // namespace game
