#pragma once
// One heart-pack button of the pack dialog: the pack's size and the store's price.

#include <optional>

#include "engine/scene/Ref.h"
#include "progression/SaveMePack.h"
#include "ui/GuiButton.h"
#include "ui/LocalizedText.h"

namespace game {

class SaveMePackButton : public GuiButton {
public:
    engine::Ref<LocalizedText> SaveMeCount;
    engine::Ref<LocalizedText> Price;
    // The pack shown; none on a button the dialog does not use.
    std::optional<SaveMePack> Pack;

    void Setup(const SaveMePack& pack);
};

}  // namespace game
