/*
 * Switches one button between its two forms by turning one container on and the other off, and
 * writes the price into the hearts form.
 */
#include "ui/SaveMeButton.h"

#include "engine/core/Strings.h"
#include "engine/scene/Object.h"

namespace game {

namespace {

void Switch(const engine::Ref<engine::Object>& o, bool value) {
    if (engine::Object* object = o.Get()) object->SetActive(value);
}

}  // namespace

void SaveMeButton::ConfigureAd() {
    Switch(AdContainer, true);
    Switch(HeartsContainer, false);
}

void SaveMeButton::ConfigureHearts(int cost) {
    Switch(AdContainer, false);
    Switch(HeartsContainer, true);
    // Starts from the scene's text, since the text on show loses its "{C}" at the first
    // replacement and could not take a new cost.
    if (LocalizedText* text = HeartsText.Get())
        text->SetText(engine::Strings::Replace(text->SceneText(), "{C}", std::to_string(cost)));
}

}  // namespace game
