#pragma once
// The card that describes the item a store block offers, shown while the character stands next to
// the block: the item's name, its description and its icon.

#include "ui/GuiView.h"
#include "ui/LocalizedText.h"

namespace game {

class ItemDef;
class StoreCube;

class InGameStoreItemView : public GuiView {
public:
    engine::Ref<LocalizedText> Title;
    engine::Ref<LocalizedText> Description;
    // One icon per item, named like the items; an item without one gets a copy of its icon here the
    // first time it is offered.
    engine::Ref<engine::Object> IconParent;

    // Shows the card for that block; nothing when it already shows that block.
    void ShowAnimated(StoreCube* cube);
    // Hides the card only when it shows that block.
    void HideAnimated(StoreCube* cube);
    using GuiView::HideAnimated;
    using GuiView::ShowAnimated;
    // A hidden card shows no block, however it was hidden.
    void Hide() override;

    StoreCube* ShownCube() const { return lastCube.Get(); }
    // The item a block offers; none until the block has chosen one.
    static ItemDef* OfferedItem(StoreCube* cube);

private:
    engine::Ref<StoreCube> lastCube;
};

}  // namespace game
