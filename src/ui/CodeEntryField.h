#pragma once
// A one-line field that takes a code from the keyboard while it is shown: it asks for text input
// every frame it ticks (so it stops when its screen hides it), takes the characters a code is made
// of (printable ASCII without spaces; a paste too, whatever else it holds), up to MaxLength of them,
// and edits at a caret: Backspace and Delete, the left and right arrows, Home and End. The caret
// blinks, and shows steadily just after an edit. A code too long for the field shrinks to fit it.
// Without a code the placeholder shows instead.

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
class TextRenderer;
}  // namespace engine

namespace game {

class CodeEntryField : public engine::Component {
public:
    static constexpr size_t MaxLength = 20;
    static constexpr float BlinkSeconds = 0.5f;

    // Scene-set: the code's text (anchored on its left), a text of the same font that is never drawn
    // (it measures the code up to the caret), the caret and the placeholder.
    engine::Ref<engine::TextRenderer> Text;
    engine::Ref<engine::TextRenderer> Measure;
    engine::Ref<engine::Object> Caret;
    engine::Ref<engine::Object> Placeholder;
    // The code's size in points, and the width it shrinks to stay within.
    float FontSize = 4;
    float Width = 4;

    const std::string& Code() const { return code; }
    size_t CaretIndex() const { return caret; }
    void SetCode(std::string_view value);
    void Clear() { SetCode(""); }

    // Types text at the caret (what a code cannot hold is left out).
    void Type(std::string_view text);
    void OnActivated() override;
    void OnTick() override;

private:
    void Edit(int key);
    void Refresh();

    std::string code;
    size_t caret = 0;
    double blinkFrom = 0;
};

}  // namespace game
