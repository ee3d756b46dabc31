/*
 * Shows a two-state flag by switching two sets of objects oppositely, skipping empty references; a
 * direct write to Toggle shows only at the next UpdateToggle.
 */
#include "ui/GuiToggle.h"

#include "engine/scene/Object.h"

namespace game {

void GuiToggle::SetToggle(bool value) {
    Toggle = value;
    UpdateToggle();
}

void GuiToggle::UpdateToggle() {
    for (const auto& part : ActiveParts) {
        if (engine::Object* o = part.Get()) o->SetActive(Toggle);
    }
    for (const auto& part : InactiveParts) {
        if (engine::Object* o = part.Get()) o->SetActive(!Toggle);
    }
}

void GuiToggle::OnStarted() {
    GuiButton::OnStarted();
    UpdateToggle();
}

}  // namespace game
