#pragma once
// Sizes a bar to the width of a text (the struck-through mission lines).

#include "engine/scene/Component.h"

namespace engine {
class TextRenderer;
}

namespace game {

class Strikethrough : public engine::Component {
public:
    engine::Ref<engine::TextRenderer> Text;
    // The bar.
    engine::Ref<engine::Object> Cube;

    // Sizes the bar, then switches it on.
    void Show();
    // Bar width = the text's width; its height and depth stay.
    void PrepareCube();
    void Clear();
};

}  // namespace game
