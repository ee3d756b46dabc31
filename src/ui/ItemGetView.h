#pragma once
// The "item received" pop-up: a copy of the item's icon that pops up and goes away by itself. Bombs
// get their own pop ("IntroBomb") that points at the bomb button.

#include <memory>
#include <string>

#include "ui/GuiView.h"

namespace engine {
class Material;
}

namespace game {

class ItemGetView : public GuiView {
public:
    static constexpr const char* IntroBombSequence = "IntroBomb";

    // Places the icon copy; switched off at the start step.
    engine::Ref<engine::Object> IconTemplate;
    // Given to the icon copy's first renderer when set.
    std::shared_ptr<engine::Material> GuiMaterial;

    void OnStarted() override;
    // Pops up the icon of the item of that name; an unknown item or one without an icon shows nothing.
    void ShowAnimated(const std::string& itemName);
    using GuiView::ShowAnimated;

    engine::Object* CurrentIcon() const { return icon.Get(); }

    // A copy of an item's icon (its object tree with the looks of its sprites) under parent, switched
    // on and moved to parent's layer. Item icons live hidden in the game scene; the screens show copies.
    static engine::Object* CopyIcon(const engine::Object& source, engine::Object* parent);

private:
    engine::Ref<engine::Object> icon;
};

}  // namespace game
