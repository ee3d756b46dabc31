/*
 * Shows the name, description and icon of the item a store cube offers. The last cube shown is
 * remembered, so repeated calls for it do nothing and a hide request from another cube is ignored.
 * Hiding forgets the cube, which lets it be shown again.
 */
#include "ui/InGameStoreItemView.h"

#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/text/Localization.h"
#include "objects/StoreCube.h"
#include "player/ItemDef.h"
#include "ui/ItemGetView.h"

namespace game {

ItemDef* InGameStoreItemView::OfferedItem(StoreCube* cube) {
    return cube ? cube->Item() : nullptr;
}

void InGameStoreItemView::ShowAnimated(StoreCube* cube) {
    if (cube == lastCube.Get()) return;
    ItemDef* item = OfferedItem(cube);
    const std::string name = item ? item->Owner().Name() : std::string();
    const auto& terms = engine::Localization::Instance();
    if (LocalizedText* t = Title.Get()) t->SetText(terms.GetTranslation("Item" + name + "Name"));
    if (LocalizedText* t = Description.Get()) t->SetText(terms.GetTranslation("Item" + name + "Description"));

    // Icon copies stay under the parent, named after their item, and are switched on or off by
    // that name, so an item is copied only on its first showing.
    if (engine::Object* icons = IconParent.Get()) {
        bool found = false;
        std::vector<engine::Object*> kids = icons->Children();
        for (engine::Object* child : kids) {
            const bool match = !name.empty() && child->Name() == name;
            child->SetActive(match);
            found = found || match;
        }
        if (!found && item && item->Icon) {
            engine::Object* copy = ItemGetView::CopyIcon(*item->Icon, icons);
            copy->SetName(name);
            copy->SetLocalPosition(engine::Vector3::Zero());
        }
    }
    // After the show: cutting the last block's outro short completes its hide, which forgets the block.
    GuiView::ShowAnimated();
    lastCube = cube;
}

void InGameStoreItemView::HideAnimated(StoreCube* cube) {
    // A cube that was already replaced must not hide the offer of the newer one.
    if (cube != lastCube.Get()) return;
    GuiView::HideAnimated();
    lastCube.Reset();
}

void InGameStoreItemView::Hide() {
    GuiView::Hide();
    lastCube.Reset();
}

}  // namespace game
