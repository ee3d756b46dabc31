#include "content/looks/ShaftBackground.h"

#include <algorithm>
#include <cmath>

#include "content/Palette.h"
#include "content/looks/SortingLayers.h"
#include "engine/render/Camera.h"
#include "engine/render/Shape.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "world/TileMap.h"
#include "world/World.h"

namespace game {

namespace {

namespace palette = content::palette;
using engine::Shape;

// Far enough out to cover the widest view beside the narrowest shaft.
constexpr float SideWidth = 8.0f;

engine::SpriteRenderer* Sprite(engine::Object* o, int order) {
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    sprite->SetSortingLayer(sorting::Backdrop);
    sprite->SetSortingOrder(order);
    return sprite;
}

// A boulder as two crossed rectangles: a chunky rounded stone at the cost of two rectangle fills
// (true curves would be filled row by row).
void Rock(std::vector<Shape>& shapes, float x, float y, float w, float h, const engine::Color& c) {
    const float step = std::min(w, h) * 0.22f;
    shapes.push_back(Shape::Rect({x, y}, {w, h - 2 * step}, c));
    shapes.push_back(Shape::Rect({x, y}, {w - 2 * step, h}, c));
}

// One period of the far wall, from y = 0 up to FarPeriod: boulders in the wall's own tones over the
// camera's clear colour, which is the wall itself. Flat ones: a rectangle costs its height in rows.
std::vector<Shape> FarTile() {
    std::vector<Shape> shapes;
    const engine::Color rock = palette::ShaftMid, light = palette::ShaftLight;
    Rock(shapes, -2.6f, 1.2f, 1.4f, 0.6f, rock);
    Rock(shapes, 2.0f, 3.4f, 1.1f, 0.5f, rock);
    Rock(shapes, 3.3f, 6.6f, 1.5f, 0.7f, rock);
    Rock(shapes, -3.2f, 7.6f, 1.0f, 0.5f, rock);
    Rock(shapes, -0.6f, 5.0f, 0.8f, 0.36f, light);
    Rock(shapes, 0.9f, 8.3f, 0.5f, 0.28f, light);
    Rock(shapes, -1.4f, 3.0f, 0.36f, 0.22f, light);
    shapes.push_back(Shape::Rect({0.5f, 1.6f}, {0.12f, 0.12f}, palette::ShaftDust));
    return shapes;
}

// One period of the rock beside the shaft, from its inner edge (x = 0) outward (+x), y = 0 up to
// SidePeriod: strata, boulders and a shadow along the wall, over the clear colour (a fill of the
// whole column would cost more than everything else here).
std::vector<Shape> SideTile() {
    const float p = ShaftBackground::SidePeriod;
    std::vector<Shape> shapes{
        Shape::Rect({SideWidth * 0.5f, 1.9f}, {SideWidth, 0.08f}, palette::BedrockLight),
        Shape::Rect({SideWidth * 0.5f, 5.3f}, {SideWidth, 0.08f}, palette::BedrockLight),
        Shape::Rect({SideWidth * 0.5f, 3.7f}, {SideWidth, 0.05f}, palette::Bedrock)};
    Rock(shapes, 1.0f, 3.0f, 1.2f, 0.5f, palette::Bedrock);
    Rock(shapes, 2.2f, 6.6f, 1.6f, 0.6f, palette::Bedrock);
    Rock(shapes, 0.8f, 7.4f, 0.5f, 0.3f, palette::BedrockLight);
    Rock(shapes, 1.6f, 0.8f, 0.8f, 0.3f, palette::Bedrock);
    shapes.push_back(Shape::Rect({0.1f, p * 0.5f}, {0.2f, p + 0.02f}, palette::BedrockLine));
    return shapes;
}

}  // namespace

void ShaftBackground::OnCreated() {
    root = &Owner();
    far = {engine::Object::Create("FarWall", root), {}, FarPeriod, FarParallax};
    leftSide = {engine::Object::Create("RockLeft", root), {}, SidePeriod, 1};
    rightSide = {engine::Object::Create("RockRight", root), {}, SidePeriod, 1};
}

void ShaftBackground::EnsureTiles(Layer& layer, int count, bool left) {
    while (static_cast<int>(layer.Tiles.size()) < count) {
        engine::Object* tile = engine::Object::Create("Tile", layer.Holder);
        const bool isFar = &layer == &far;
        engine::SpriteRenderer* sprite = Sprite(tile, isFar ? 1 : 2);
        sprite->SetShapes(isFar ? FarTile() : SideTile());
        sprite->SetFlipX(left);
        layer.Tiles.push_back(tile);
    }
}

void ShaftBackground::Place(Layer& layer, float cameraY, float viewHeight, float x) {
    // The pattern's origin moves with the camera by (1 - parallax); tiles repeat every period from it.
    const float origin = cameraY * (1.0f - layer.Parallax);
    const float bottom = cameraY - viewHeight * 0.5f;
    const float first = std::floor((bottom - origin) / layer.Period);
    const int count = static_cast<int>(std::ceil(viewHeight / layer.Period)) + 1;
    EnsureTiles(layer, count, &layer == &leftSide);
    layer.Holder->SetLocalPosition({x, 0, 0});
    for (size_t k = 0; k < layer.Tiles.size(); ++k) {
        engine::Object* tile = layer.Tiles[k];
        const bool used = static_cast<int>(k) < count;
        if (tile->ActiveSelf() != used) tile->SetActive(used);
        if (!used) continue;
        const float y = origin + layer.Period * (first + static_cast<float>(k));
        tile->SetLocalPosition({0, y - cameraY, 0});
    }
}

float ShaftBackground::ShaftHalfWidth(float cameraY, float viewHeight) {
    // Without a world, looking for one searches the whole scene: only now and then.
    if (!world && --worldSearchIn <= 0) {
        worldSearchIn = WorldSearchFrames;
        if (World::HasInstance()) world = World::GetInstance();
    }
    if (!world) return FallbackHalfWidth;
    float widest = 0;
    for (const auto& ref : world->Sections) {
        const TileMap* section = ref.Get();
        if (!section) continue;
        const float top = section->Owner().Position().y;
        const float bottom = top - static_cast<float>(section->Rows * section->TileHeight);
        if (bottom > cameraY + viewHeight * 0.5f + 1 || top < cameraY - viewHeight * 0.5f - 1) continue;
        widest = std::max(widest, static_cast<float>(section->Columns * section->TileWidth) * 0.5f);
    }
    return widest > 0 ? widest : FallbackHalfWidth;
}

void ShaftBackground::OnLateTick() {
    engine::Camera* camera = Camera ? Camera.Get() : engine::Camera::Main();
    if (!camera) return;
    const engine::Vector3 eye = camera->Owner().Position();
    const float height = camera->OrthographicSize() * 2.0f;
    root->SetPosition({eye.x, eye.y, root->Position().z});
    Place(far, eye.y, height + 2, 0);
    halfWidth = ShaftHalfWidth(eye.y, height);
    Place(leftSide, eye.y, height + 2, -halfWidth - eye.x);
    Place(rightSide, eye.y, height + 2, halfWidth - eye.x);
}

ShaftBackground* AddShaftBackground(engine::Object* parent, engine::Camera* camera) {
    engine::Object* o = engine::Object::Create("ShaftBackground", parent);
    auto* background = o->AddComponent<ShaftBackground>();
    background->Camera = camera;
    return background;
}

}  // namespace game
