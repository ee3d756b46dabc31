/*
 * Copies the text's current width onto the bar before switching it on, so a text changed later
 * needs PrepareCube again; without a text the bar still shows, at its old width.
 */
#include "ui/Strikethrough.h"

#include "engine/render/TextRenderer.h"
#include "engine/scene/Object.h"

namespace game {

void Strikethrough::Show() {
    PrepareCube();
    if (engine::Object* bar = Cube.Get()) bar->SetActive(true);
}

void Strikethrough::PrepareCube() {
    engine::Object* bar = Cube.Get();
    engine::TextRenderer* text = Text.Get();
    if (!bar || !text) return;
    engine::Vector3 scale = bar->LocalScale();
    scale.x = text->TextBounds().Size().x;
    bar->SetLocalScale(scale);
}

void Strikethrough::Clear() {
    if (engine::Object* bar = Cube.Get()) bar->SetActive(false);
}

}  // namespace game
