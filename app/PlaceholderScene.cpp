/*
 * Puts a small test scene on the screen: a camera, a row of coloured blocks, a title and a marker
 * moved by input. Install registers the builder under the scene's name and then loads it by that
 * name, so the order of the two calls matters. The builder and the marker's mover place things
 * from the same row height and block step, which keeps the marker lined up with the blocks.
 */
#include "PlaceholderScene.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Object.h"

namespace app {

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Five colours give columns -2 to 2 around the middle. An even count would set the row off-centre:
// four blocks would fill -2 to 1, while the marker could still reach 2.
constexpr int BlockCount = static_cast<int>(std::size(PlaceholderScene::Blocks));
constexpr float RowY = -2.0f;

class MarkerMover : public engine::Component {
public:
    void OnTick() override {
        auto& player = engine::InputSystem::Get().Controllers().SystemPlayer();
        int dx = 0, dy = 0;
        if (player.GetButtonDown(0)) --dx;
        if (player.GetButtonDown(1)) ++dx;
        if (player.GetButtonDown(2)) ++dy;
        if (player.GetButtonDown(3)) --dy;
        // Opposite buttons in the same frame cancel out and leave the marker where it is.
        if (dx == 0 && dy == 0) return;
        const int half = BlockCount / 2;
        column = std::clamp(column + dx, -half, half);
        // Row 0 is one step above the blocks (y = -2 + 1.8 = -0.2), row -1 lies on them and row -2
        // below.
        row = std::clamp(row + dy, -2, 2);
        Owner().SetPosition(
            {column * PlaceholderScene::BlockStep, RowY + (row + 1) * PlaceholderScene::BlockStep, 0});
    }

private:
    // Column 0, row 0 must match where Build puts the marker, or the first press would make it
    // jump.
    int column = 0;
    int row = 0;
};

void Build(engine::Scene&) {
    engine::Object* eye = engine::Object::Create("Main Camera");
    eye->SetTag(engine::Camera::MainCameraTag);
    eye->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(PlaceholderScene::OrthographicSize);
    camera->SetBackgroundColor(PlaceholderScene::Background);

    const float size = PlaceholderScene::BlockSize;
    for (int i = 0; i < BlockCount; ++i) {
        engine::Object* block = engine::Object::Create("Block " + std::to_string(i));
        // Block 0 lands at x = -3.6 and block 4 at 3.6; a step of 1.8 leaves a gap of 0.2 between
        // blocks 1.6 wide.
        block->SetPosition({(i - BlockCount / 2) * PlaceholderScene::BlockStep, RowY, 0});
        auto* sprite = block->AddComponent<engine::SpriteRenderer>();
        const Color c = PlaceholderScene::Blocks[i];
        sprite->AddShape(engine::Shape::RoundedRect({0, 0}, {size, size}, 0.18f, c));
        // A lighter top edge and a darker bottom edge, so the blocks read as solid.
        sprite->AddShape(engine::Shape::Rect({0, size * 0.38f}, {size * 0.8f, size * 0.08f},
                                             Color::Lerp(c, Color::White(), 0.35f)));
        sprite->AddShape(engine::Shape::Rect({0, -size * 0.38f}, {size * 0.8f, size * 0.08f},
                                             Color::Lerp(c, Color::Black(), 0.35f)));
    }

    engine::Object* marker = engine::Object::Create("Marker");
    marker->SetPosition({0, RowY + PlaceholderScene::BlockStep, 0});
    auto* look = marker->AddComponent<engine::SpriteRenderer>();
    look->AddShape(engine::Shape::Circle({0, 0}, size * 0.35f, PlaceholderScene::Marker));
    marker->AddComponent<MarkerMover>();

    engine::Object* title = engine::Object::Create("Title");
    title->SetPosition({0, 3.5f, 0});
    auto* text = title->AddComponent<engine::TextRenderer>();
    text->SetText("Quenlow");
    text->SetFontSize(14);
    text->SetBold(true);
    text->SetColor(PlaceholderScene::Title);
}

}  // namespace

void PlaceholderScene::Install(engine::Engine& engine) {
    engine.Scenes().Register(SceneName, Build);
    engine.Scenes().LoadNow(SceneName);
}

}  // namespace app
