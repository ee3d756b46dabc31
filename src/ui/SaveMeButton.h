#pragma once
// One button of the save-me offer, in its advertisement form (watch a video) or its hearts form
// (pay so many hearts, written into the scene text's "{C}").

#include "engine/scene/Ref.h"
#include "ui/GuiButton.h"
#include "ui/LocalizedText.h"

namespace game {

class SaveMeButton : public GuiButton {
public:
    engine::Ref<engine::Object> AdContainer;
    engine::Ref<engine::Object> HeartsContainer;
    engine::Ref<LocalizedText> HeartsText;

    void ConfigureAd();
    void ConfigureHearts(int cost);
};

}  // namespace game
