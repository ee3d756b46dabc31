/*
 * Edits a short code and draws it with a caret. OnTick passes the frame's entries on in order,
 * keys to Edit and text to Type, and both change code and caret and then call Refresh to lay the
 * field out. The caret is an index from 0 to the code's length.
 */
#include "ui/CodeEntryField.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Time.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Object.h"

namespace game {

namespace {

bool Takes(char c) {
    // Drops spaces, control characters and bytes outside ASCII, whether char is signed or not.
    // Each character is thus one byte and one caret step.
    return c > ' ' && c < 127;
}

}  // namespace

void CodeEntryField::SetCode(std::string_view value) {
    code.clear();
    caret = 0;
    // Goes through Type, so a preset code meets the same filter and length limit, and the caret
    // ends up behind it.
    Type(value);
}

void CodeEntryField::Type(std::string_view text) {
    for (char c : text) {
        if (!Takes(c) || code.size() >= MaxLength) continue;
        // Inserts at the caret: "AC" with the caret at 1 and "B" typed gives "ABC" with the caret
        // at 2.
        code.insert(code.begin() + static_cast<std::ptrdiff_t>(caret), c);
        ++caret;
    }
    Refresh();
}

void CodeEntryField::Edit(int key) {
    switch (static_cast<engine::KeyCode>(key)) {
        case engine::KeyCode::Backspace:
            // Steps back first, then erases there: "ABC" with the caret at 2 becomes "AC" with the
            // caret at 1.
            if (caret > 0) code.erase(--caret, 1);
            break;
        case engine::KeyCode::Delete:
            if (caret < code.size()) code.erase(caret, 1);
            break;
        case engine::KeyCode::LeftArrow:
            if (caret > 0) --caret;
            break;
        case engine::KeyCode::RightArrow:
            caret = std::min(caret + 1, code.size());
            break;
        case engine::KeyCode::Home:
            caret = 0;
            break;
        case engine::KeyCode::End:
            caret = code.size();
            break;
        default:
            // Other keys change nothing and do not restart the blinking.
            return;
    }
    Refresh();
}

void CodeEntryField::OnActivated() {
    Refresh();
}

void CodeEntryField::OnTick() {
    engine::InputSystem::Get().WantTextInput();
    for (const engine::TextEntry& entry : engine::Input::Current().TextEntries()) {
        if (entry.Key != engine::KeyCode::None) {
            Edit(static_cast<int>(entry.Key));
        } else {
            Type(entry.Text);
        }
    }
    if (engine::Object* caretObject = Caret.Get()) {
        const double since = engine::Time::RealtimeSinceStartup() - blinkFrom;
        // Even periods show the caret and odd ones hide it, so it is visible for the first
        // BlinkSeconds after each Refresh.
        caretObject->SetActive(static_cast<long long>(since / BlinkSeconds) % 2 == 0);
    }
}

void CodeEntryField::Refresh() {
    blinkFrom = engine::Time::RealtimeSinceStartup();
    engine::TextRenderer* text = Text.Get();
    engine::TextRenderer* measure = Measure.Get();
    if (engine::Object* placeholder = Placeholder.Get()) placeholder->SetActive(code.empty());
    if (!text) return;
    float size = FontSize;
    if (measure) {
        measure->SetFontSize(FontSize);
        measure->SetText(code);
        const float wide = code.empty() ? 0 : measure->TextBounds().Size().x;
        // Shrinks a code that is too wide in proportion: at size 20, 250 wide in a Width of 200
        // gives 16. A Width of 0 or less turns this off.
        if (wide > Width && Width > 0) size = FontSize * Width / wide;
    }
    text->SetFontSize(size);
    text->SetText(code);
    engine::Object* caretObject = Caret.Get();
    if (!caretObject) return;
    float x = text->Owner().LocalPosition().x;
    if (measure && caret > 0) {
        // The part before the caret is measured at the final size; at FontSize the caret would
        // drift away from a shrunken text.
        measure->SetFontSize(size);
        measure->SetText(code.substr(0, caret));
        x += measure->TextBounds().Size().x;
    }
    engine::Vector3 at = caretObject->LocalPosition();
    at.x = x;
    caretObject->SetLocalPosition(at);
    caretObject->SetActive(true);
}

}  // namespace game
